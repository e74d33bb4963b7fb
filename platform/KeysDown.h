#pragma once
// TKeysDown: the keys whose press a control received and whose release has not come yet.
// A release whose press went elsewhere (a menu item chosen with Enter, a message closed
// by it) reaches the control that has the keyboard once the menu or message is gone; the
// control must not take it for a key of its own.
#include <QKeyEvent>

#include <algorithm>
#include <vector>

class TKeysDown {
public:
    void Pressed(const QKeyEvent& e) {
        if (e.isAutoRepeat() || std::find(keys_.begin(), keys_.end(), e.key()) != keys_.end()) return;
        keys_.push_back(e.key());
    }
    // True when the press of the released key came here; the key is up again either way.
    bool Released(const QKeyEvent& e) {
        const auto it = std::find(keys_.begin(), keys_.end(), e.key());
        if (it == keys_.end()) return false;
        keys_.erase(it);
        return true;
    }
    // The keyboard went to another control: releases from now on belong to it.
    void Clear() { keys_.clear(); }

private:
    std::vector<int> keys_;
};
