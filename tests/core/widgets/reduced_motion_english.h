#pragma once

// What a dialog test sets up once: the shipped English texts installed, and motion reduced so that the dialogs it
// opens open and close at once.
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/theme/app_motion.h"
#include "platform/motion_settings.h"

#include <memory>

namespace tillora::testing {

class ReducedMotionEnglish {
public:
    // In initTestCase(): the application must exist.
    void install()
    {
        m_translator = installEnglish();
        m_motion.setReducedMotion(true);
        AppMotion::instance().attach(&m_motion);
    }

private:
    std::unique_ptr<JsonTranslator> m_translator;
    MotionSettings m_motion;
};

} // namespace tillora::testing
