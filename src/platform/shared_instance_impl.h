/*
 * Defines the pair of static pointers kept per service type, which are set together and cleared
 * together.
 */
#pragma once

#include "platform/shared_instance.h"

#include <QJSEngine>

namespace tillora {

template <typename T> T *SharedInstance<T>::s_instance = nullptr;
template <typename T> const SharedInstance<T> *SharedInstance<T>::s_base = nullptr;

template <typename T> T *SharedInstance<T>::shared()
{
    return s_instance;
}

template <typename T> void SharedInstance<T>::setShared(T *instance)
{
    s_instance = instance;
    s_base = instance;
}

template <typename T> T *SharedInstance<T>::create(QQmlEngine *, QJSEngine *)
{
    if (s_instance)
        QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}

template <typename T> SharedInstance<T>::~SharedInstance()
{
    // The T part is already destroyed here, so the base address is compared; destroying an
    // unregistered instance leaves the registered one alone.
    if (s_base == this) {
        s_instance = nullptr;
        s_base = nullptr;
    }
}

} // namespace tillora
