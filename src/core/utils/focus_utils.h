#pragma once

class QObject;

namespace tillora {

// Whether the user is typing: the object with the keyboard focus is an editable text field
// (a TextInput or TextEdit that is not read-only, and the controls built on them), or lies
// inside one. No focus gives false. Global shortcuts, the wedge scanner and the payment
// dialog's keys leave keys alone while this holds.
bool isTextInputFocused();

// The same test for a given focus object (nullptr gives false).
bool isTextInputObject(const QObject *object);

// Whether the user is typing in a field they can see: as isTextInputFocused, but a field that is
// hidden while it keeps the focus (the step it stood on has gone) does not count.
bool isShownTextInputFocused();

} // namespace tillora
