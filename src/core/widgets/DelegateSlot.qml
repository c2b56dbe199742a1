import QtQuick

// Makes one view from `component` with the properties in `values` (given at creation, so the
// view may declare them required) and keeps them current. Its size is the view's.
Item {
    id: slot

    property Component component
    property var values: ({})
    readonly property Item view: _view

    property Item _view: null

    implicitWidth: _view ? _view.implicitWidth : 0
    implicitHeight: _view ? _view.height : 0

    function _make() {
        if (_view)
            _view.destroy()
        _view = component ? component.createObject(slot, values) : null
    }
    onComponentChanged: _make()
    onValuesChanged: {
        if (!_view)
            return
        for (const key in values) {
            if (_view[key] !== values[key])
                _view[key] = values[key]
        }
    }
    Component.onCompleted: {
        if (!_view)
            _make()
    }
}
