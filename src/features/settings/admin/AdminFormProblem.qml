import QtQuick
import Tillora

// The problem slot at the top of a dialog body: the banner and a gap below it when there is a message, else nothing.
Item {
    id: problem
    objectName: "adminFormProblem"
    property string message

    visible: message.length > 0
    implicitHeight: visible ? banner.implicitHeight + 4 : 0

    AdminErrorBanner {
        id: banner
        width: parent.width
        message: problem.message
    }
}
