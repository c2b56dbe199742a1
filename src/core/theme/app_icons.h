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

// The signed-out screens.
inline constexpr char32_t kMail = 0xE10F;
inline constexpr char32_t kLock = 0xE10B;
inline constexpr char32_t kEye = 0xE0BA;
inline constexpr char32_t kEyeOff = 0xE0BB;
inline constexpr char32_t kArrowRight = 0xE049;
inline constexpr char32_t kArrowLeft = 0xE048;
inline constexpr char32_t kUser = 0xE19F;
inline constexpr char32_t kStore = 0xE3E4;
inline constexpr char32_t kBuilding = 0xE290;
inline constexpr char32_t kGlobe = 0xE0E8;
inline constexpr char32_t kChevronDown = 0xE06D;
inline constexpr char32_t kShieldCheck = 0xE1FF;
inline constexpr char32_t kRefresh = 0xE145;
inline constexpr char32_t kKey = 0xE4A3;
inline constexpr char32_t kReceipt = 0xE3D3;
inline constexpr char32_t kPackage = 0xE129;
inline constexpr char32_t kChart = 0xE2A3;
// Tender tiles, one per tone.
inline constexpr char32_t kBanknote = 0xE052;
inline constexpr char32_t kWallet = 0xE204;
inline constexpr char32_t kCreditCard = 0xE0AA;
inline constexpr char32_t kHandCoins = 0xE5B8;
inline constexpr char32_t kSplit = 0xE440;

// The shared pickers and sheets.
inline constexpr char32_t kSearch = 0xE151;
inline constexpr char32_t kCheck = 0xE06C;
inline constexpr char32_t kEarth = 0xE1F3;
inline constexpr char32_t kSearchX = 0xE4AD;
inline constexpr char32_t kMapPin = 0xE111;
inline constexpr char32_t kClock = 0xE250;
inline constexpr char32_t kPlus = 0xE13D;
inline constexpr char32_t kChevronLeft = 0xE06E;
inline constexpr char32_t kChevronRight = 0xE06F;

// The signed-in frame (the navigation rows' own glyphs are checked from their tables).
inline constexpr char32_t kMenu = 0xE115;          // top bar's drawer button
inline constexpr char32_t kMore = 0xE0FF;          // bottom bar's "More"
inline constexpr char32_t kLogout = 0xE10E;
inline constexpr char32_t kLanguages = 0xE0FE;     // language picker
inline constexpr char32_t kMenuChevron = 0xE211;   // store switcher and language picker triggers
// The shortcut help sheet: its header and one tile per section.
inline constexpr char32_t kKeyboard = 0xE284;
inline constexpr char32_t kCommand = 0xE09A;       // global shortcuts
inline constexpr char32_t kCompass = 0xE09B;       // navigation shortcuts

// The receive-payment sheet's backspace key.
inline constexpr char32_t kDelete = 0xE0AE;
// Error states, refresh, the store splash, the PIN dialog and the server states (the alert,
// offline, refresh, store, shield and circle-alert glyphs above are shared with them).
inline constexpr char32_t kRotateCcw = 0xE148;   // retry
inline constexpr char32_t kHardHat = 0xE0EE;     // maintenance bar and notice
inline constexpr char32_t kMonitorDown = 0xE421; // update-required screen
inline constexpr char32_t kLockKeyhole = 0xE531; // PIN asked for
// The sale screen and its sheets.
inline constexpr char32_t kZap = 0xE1B4;           // quick sale
inline constexpr char32_t kMinus = 0xE11C;
inline constexpr char32_t kBin = 0xE18D;           // remove a line, clear the cart
inline constexpr char32_t kShoppingCart = 0xE15C;  // empty cart
inline constexpr char32_t kBackspace = 0xE0AE;     // numpad back key
inline constexpr char32_t kScale = 0xE212;         // loose-good numpad, loose-goods chip
inline constexpr char32_t kBox = 0xE061;           // empty grid states, product count
inline constexpr char32_t kPercent = 0xE132;       // discount in percent
inline constexpr char32_t kList = 0xE106;          // phone list view
inline constexpr char32_t kScanBarcode = 0xE535;   // camera scanner switch

// The product editor: unit families, barcodes, stickers and the product rows.
inline constexpr char32_t kHash = 0xE0EF;          // count units
inline constexpr char32_t kWeight = 0xE530;        // weight units
inline constexpr char32_t kDroplet = 0xE0B4;       // volume units
inline constexpr char32_t kRuler = 0xE14B;         // length units, more units
inline constexpr char32_t kLandPlot = 0xE528;      // area units
inline constexpr char32_t kBarcode = 0xE533;       // barcode rows
inline constexpr char32_t kPencil = 0xE1F9;        // edit
inline constexpr char32_t kCopy = 0xE09E;          // duplicate
inline constexpr char32_t kStar = 0xE176;          // primary barcode
inline constexpr char32_t kPrinter = 0xE141;       // sticker print
inline constexpr char32_t kDownload = 0xE0B2;      // sticker download
inline constexpr char32_t kSparkles = 0xE412;      // generated barcode

// The payment dialog's success step and phone field.
inline constexpr char32_t kShare = 0xE156;         // send the receipt (share-2)
inline constexpr char32_t kSmartphone = 0xE163;
// Glyphs of the inventory, scanner, payment, purchase and settings screens.
inline constexpr char32_t kArrowUp = 0xE04A;       // margin badge: a gain
inline constexpr char32_t kArrowDown = 0xE042;     // margin badge: a loss
inline constexpr char32_t kPackageX = 0xE26A;      // out-of-stock figure
inline constexpr char32_t kLayers = 0xE529;        // "all" tab
inline constexpr char32_t kTrendingDown = 0xE190;  // "low" tab
inline constexpr char32_t kBan = 0xE051;           // "out" tab
inline constexpr char32_t kSliders = 0xE29A;       // sort menu
inline constexpr char32_t kScanLine = 0xE258;       // camera scanner header, scan session empty state
inline constexpr char32_t kFlashlight = 0xE0D3;     // torch on
inline constexpr char32_t kFlashlightOff = 0xE0D4;  // torch off
inline constexpr char32_t kBriefcase = 0xE062;         // workspace section
inline constexpr char32_t kCircleUser = 0xE461;        // account section
inline constexpr char32_t kVolume = 0xE1AB;            // sound on
inline constexpr char32_t kVolumeOff = 0xE1AC;         // sound off
inline constexpr char32_t kMonitorSmartphone = 0xE3A2; // devices card
inline constexpr char32_t kShield = 0xE158;            // security PIN not set
inline constexpr char32_t kCalendarClock = 0xE304;     // shop clock
inline constexpr char32_t kSettings = 0xE154;          // settings title
inline constexpr char32_t kLifeBuoy = 0xE101;          // support link
inline constexpr char32_t kUsers = 0xE1A4;             // staff link
inline constexpr char32_t kMonitor = 0xE11D;           // sale-screen layout
inline constexpr char32_t kMoonStar = 0xE410;          // day summary

// Glyphs of the customer, activity and expense screens.
inline constexpr char32_t kPhone = 0xE133;
inline constexpr char32_t kUserPlus = 0xE1A2;
inline constexpr char32_t kFilter = 0xE0DC;
inline constexpr char32_t kCalendar = 0xE063;
inline constexpr char32_t kTag = 0xE17F;
inline constexpr char32_t kArchive = 0xE041;
inline constexpr char32_t kArchiveRestore = 0xE2CD;
inline constexpr char32_t kHistory = 0xE1F5;
inline constexpr char32_t kInbox = 0xE0F7;
inline constexpr char32_t kTrendingUp = 0xE191;     // stock in
inline constexpr char32_t kUndo = 0xE2A1;           // returned goods
inline constexpr char32_t kArrowLeftRight = 0xE24A; // other stock movements
inline constexpr char32_t kShoppingBag = 0xE15B;    // a sale
inline constexpr char32_t kArrowUpRight = 0xE04D;   // credit sale on an account
inline constexpr char32_t kArrowDownLeft = 0xE043;  // payment into an account

// The printers card and the printer set-up wizard (printer, monitor, receipt, tag and the others above are shared).
inline constexpr char32_t kWifi = 0xE1AE;            // network printer
inline constexpr char32_t kBluetooth = 0xE05C;       // Bluetooth printer
inline constexpr char32_t kUsb = 0xE356;             // USB printer
inline constexpr char32_t kExternalLink = 0xE0B9;    // open the system's Bluetooth settings
inline constexpr char32_t kEllipsisVertical = 0xE0B7; // a row's actions menu

// The support desk (its refresh, plus, chevrons, close, info and circle-check are shared above).
inline constexpr char32_t kImagePlus = 0xE1F7; // add a photo
inline constexpr char32_t kImageOff = 0xE1C0;  // a photo that cannot be shown
inline constexpr char32_t kSend = 0xE152;      // send a reply
inline constexpr char32_t kHeadset = 0xE5BD;   // the support team

// Every glyph above, for the coverage test.
inline constexpr char32_t kUsed[] = {
    kCircleCheck, kCircleAlert, kInfo, kClose, kCloudOff, kTrash, kTriangleAlert, kCircleHelp,
    kMail, kLock, kEye, kEyeOff, kArrowRight, kArrowLeft, kUser, kStore,
    kBuilding, kGlobe, kChevronDown, kShieldCheck, kRefresh, kKey, kReceipt, kPackage,
    kChart, kBanknote, kWallet, kCreditCard, kHandCoins, kSplit, kSearch, kCheck,
    kEarth, kSearchX, kMapPin, kClock, kPlus, kChevronLeft, kChevronRight, kMenu,
    kMore, kLogout, kLanguages, kMenuChevron, kKeyboard, kCommand, kCompass, kDelete,
    kRotateCcw, kHardHat, kMonitorDown, kLockKeyhole, kZap, kMinus, kBin, kShoppingCart,
    kBackspace, kScale, kBox, kPercent, kList, kScanBarcode, kHash, kWeight,
    kDroplet, kRuler, kLandPlot, kBarcode, kPencil, kCopy, kStar, kPrinter,
    kDownload, kSparkles, kShare, kSmartphone, kArrowUp, kArrowDown, kPackageX, kLayers,
    kTrendingDown, kBan, kSliders, kScanLine, kFlashlight, kFlashlightOff, kBriefcase, kCircleUser,
    kVolume, kVolumeOff, kMonitorSmartphone, kShield, kCalendarClock, kSettings, kLifeBuoy, kUsers,
    kMonitor, kMoonStar, kPhone, kUserPlus, kFilter, kCalendar, kTag, kArchive,
    kArchiveRestore, kHistory, kInbox, kTrendingUp, kUndo, kArrowLeftRight, kShoppingBag, kArrowUpRight,
    kArrowDownLeft, kWifi, kBluetooth, kUsb, kExternalLink, kEllipsisVertical,
    kImagePlus, kImageOff, kSend, kHeadset,
};

} // namespace tillora::icons
