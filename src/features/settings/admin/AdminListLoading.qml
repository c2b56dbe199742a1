import QtQuick
import Tillora

// The loading body of the administration pages: the shared page loader, which shows its message upper-cased.
PageLoader {
    objectName: "adminListLoading"
    property string text
    message: text
}
