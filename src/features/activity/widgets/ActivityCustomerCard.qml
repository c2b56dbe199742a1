import QtQuick
import Tillora

// A customer-account transaction of the feed: a payment in emerald, a credit sale in rose.
FeedCardShell {
    objectName: "activityCustomerCard"
    required property var transaction
    wholeCard: true
    face: { Translations ? Translations.locale : ""; return ActivityCards.customer(transaction) }
}
