import QtQuick
import Tillora

// A sale of the feed; voided sales are greyed out, their total struck through, and still open on a tap.
FeedCardShell {
    objectName: "activitySaleCard"
    required property var sale
    wholeCard: true
    face: { Translations ? Translations.locale : ""; return ActivityCards.sale(sale) }
}
