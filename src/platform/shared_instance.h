#pragma once

class QJSEngine;
class QQmlEngine;

namespace tillora {

// A service that start-up makes once: the code reaches it through shared(), and QML, where it is
// registered as a singleton, through create(). shared() is the instance setShared() was given:
// null before, and null again once that instance is destroyed, so nothing reaches a service that
// is gone. create() answers the same instance and leaves it owned by C++, so the engine never
// deletes it.
//
// The service derives from SharedInstance<Self> (after QObject), and its .cpp includes
// shared_instance_impl.h and instantiates it there once (`template class SharedInstance<Self>;`).
// The pointer so lives in the app library alone, and every library that calls shared() reaches
// that one.
template <typename T> class SharedInstance {
public:
    static T *shared();
    static void setShared(T *instance);
    static T *create(QQmlEngine *, QJSEngine *);

protected:
    SharedInstance() = default;
    ~SharedInstance();
    SharedInstance(const SharedInstance &) = delete;
    SharedInstance &operator=(const SharedInstance &) = delete;

private:
    static T *s_instance;
    // The same instance seen as this base, which its destructor compares against.
    static const SharedInstance *s_base;
};

} // namespace tillora
