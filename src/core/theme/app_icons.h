#pragma once

#include <QtGlobal>

// Code points of the glyphs the app draws from its shipped icon font (family AppTheme::kIconFontFamily).
// Views draw them with AppIcon { codePoint: ... }; the numbers stay here so a test can check that the shipped
// font really holds every glyph the app uses. Add a glyph here when a view starts using it.
namespace tillora::icons {

inline constexpr char32_t kCircleCheck = 0xE226;       // success toast
inline constexpr char32_t kCircleAlert = 0xE077;       // error toast
inline constexpr char32_t kInfo = 0xE0F9;              // information toast
inline constexpr char32_t kClose = 0xE1B2;             // close buttons
inline constexpr char32_t kCloudOff = 0xE08D;          // offline bar, waiting chip
inline constexpr char32_t kTrash = 0xE18E;             // discard-changes dialog
inline constexpr char32_t kTriangleAlert = 0xE193;     // destructive confirmation
inline constexpr char32_t kCircleHelp = 0xE082;        // normal confirmation

// Every glyph above, for the coverage test.
inline constexpr char32_t kUsed[] = {kCircleCheck, kCircleAlert, kInfo,           kClose,
                                     kCloudOff,    kTrash,       kTriangleAlert,  kCircleHelp};

} // namespace tillora::icons
