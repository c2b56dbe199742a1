import QtQuick
import Tillora

// A stock movement of the feed; only its product link reacts.
FeedCardShell {
    objectName: "activityAdjustmentCard"
    required property var adjustment
    wholeCard: false
    face: ActivityCards.adjustment(adjustment)
}
