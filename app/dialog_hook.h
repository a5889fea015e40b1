// The hook that answers a kind of dialog in the dialog's place (in tests), one for each hook
// type: empty while the dialog itself is shown.
#pragma once

template <typename Hook>
Hook& DialogHook() {
    static Hook hook;
    return hook;
}
