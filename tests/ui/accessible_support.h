// A notebook's tabs as GTK's accessibility layer gives them to an assistive tool (a screen
// reader): the children of the notebook's accessible object, each with its name, its states,
// the index it reports in its parent and the page it stands for; and the tool's own list of
// the tabs, kept from the notifications the notebook's accessible object sends when a tab comes
// or goes. Everything here is asked of GTK and ATK (the accessible objects exist once asked
// for, with or without the bridge to a desktop's accessibility service).
#pragma once

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/gtk_native.h"

namespace a11ytest {

struct Tab {
    void* object = nullptr;      // its accessible object (held by GTK while the page is a page)
    std::string name;
    wxWindow* page = nullptr;    // the notebook's page whose accessible object is the tab's child
    int index = -1;              // the index it reports in its parent
    bool visible = false, showing = false;
    bool selected = false;       // as the notebook's selection reports the child at its index
};

namespace native {
inline void* Accessible(wxWindow* window) {
    static auto get = NativeFunction<void* (*)(void*)>("gtk_widget_get_accessible");
    return get && window ? get(window->GetHandle()) : nullptr;
}
// The name an assistive tool reads out for the window.
inline std::string Name(wxWindow* window) {
    static auto name = NativeFunction<const char* (*)(void*)>("atk_object_get_name");
    void* accessible = Accessible(window);
    const char* text = accessible && name ? name(accessible) : nullptr;
    return text ? text : "";
}
inline void* AccessibleWidget(void* accessible) {
    static auto get = NativeFunction<void* (*)(void*)>("gtk_accessible_get_widget");
    return get && accessible ? get(accessible) : nullptr;
}
inline void Unref(void* object) {
    static auto unref = NativeFunction<void (*)(void*)>("g_object_unref");
    if (unref && object) unref(object);
}
inline int ChildCount(void* accessible) {
    static auto count = NativeFunction<int (*)(void*)>("atk_object_get_n_accessible_children");
    return count ? count(accessible) : -1;
}
// The child at `i`, with a reference the caller gives back (Unref).
inline void* RefChild(void* accessible, int i) {
    static auto child = NativeFunction<void* (*)(void*, int)>("atk_object_ref_accessible_child");
    return child ? child(accessible, i) : nullptr;
}
inline int IndexInParent(void* accessible) {
    static auto index = NativeFunction<int (*)(void*)>("atk_object_get_index_in_parent");
    return index ? index(accessible) : -2;
}
inline void* Parent(void* accessible) {
    static auto parent = NativeFunction<void* (*)(void*)>("atk_object_get_parent");
    return parent ? parent(accessible) : nullptr;
}
inline bool HasState(void* accessible, const char* state) {
    static auto states = NativeFunction<void* (*)(void*)>("atk_object_ref_state_set");
    static auto contains = NativeFunction<int (*)(void*, int)>("atk_state_set_contains_state");
    static auto named = NativeFunction<int (*)(const char*)>("atk_state_type_for_name");
    void* set = states ? states(accessible) : nullptr;
    bool has = set && contains && named && contains(set, named(state));
    Unref(set);
    return has;
}
}  // namespace native

// The children of the notebook's accessible object, in order.
inline std::vector<Tab> TabsOf(wxNotebook* book) {
    static auto name = NativeFunction<const char* (*)(void*)>("atk_object_get_name");
    static auto isSelected = NativeFunction<int (*)(void*, int)>("atk_selection_is_child_selected");
    std::vector<Tab> tabs;
    void* notebook = native::Accessible(book);
    if (!notebook || !name || !isSelected) {
        ADD_FAILURE() << "no accessibility layer";
        return tabs;
    }
    for (int i = 0, n = native::ChildCount(notebook); i < n; ++i) {
        Tab tab;
        tab.object = native::RefChild(notebook, i);
        if (!tab.object) {
            ADD_FAILURE() << "the notebook's accessible object gives no child " << i << " of " << n;
            continue;
        }
        tab.name = name(tab.object) ? name(tab.object) : "";
        tab.index = native::IndexInParent(tab.object);
        tab.visible = native::HasState(tab.object, "visible");
        tab.showing = native::HasState(tab.object, "showing");
        tab.selected = isSelected(notebook, i) != 0;
        void* content = native::RefChild(tab.object, 0);
        void* widget = native::AccessibleWidget(content);
        for (size_t p = 0; p < book->GetPageCount(); ++p)
            if (book->GetPage(p)->GetHandle() == widget) tab.page = book->GetPage(p);
        native::Unref(content);
        native::Unref(tab.object);  // GTK keeps the tab's object while its page is a page
        tabs.push_back(tab);
    }
    return tabs;
}

// The index that the tab of one page of the notebook reports in its parent: -1 for a tab in no
// list, and for a page whose accessible parent is no tab (a page the notebook holds outside its
// tabs); -2 for a page without an accessible parent.
inline int TabIndexOf(wxWindow* page) {
    static auto role = NativeFunction<int (*)(void*)>("atk_object_get_role");
    static auto named = NativeFunction<int (*)(const char*)>("atk_role_for_name");
    void* parent = native::Parent(native::Accessible(page));
    if (!parent || !role || !named) return -2;
    return role(parent) == named("page tab") ? native::IndexInParent(parent) : -1;
}

// Selects the notebook's child at `index` through the notebook's accessible selection, as an
// assistive tool does.
inline bool SelectTabAt(wxNotebook* book, int index) {
    static auto add = NativeFunction<int (*)(void*, int)>("atk_selection_add_selection");
    return add && add(native::Accessible(book), index) != 0;
}

// An assistive tool's list of the notebook's tabs: the children of the notebook's accessible
// object when it starts to follow it, then changed only by the notifications the object sends
// ("children-changed", an index and a child that came or went). The notifications are checked
// as they come: a child that goes must stand at the index given.
class TabList {
public:
    explicit TabList(wxNotebook* book) : m_accessible(native::Accessible(book)) {
        for (const Tab& tab : TabsOf(book)) m_tabs.push_back(tab.object);
        using Connect = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                          void* destroy, int flags);
        static auto connect = NativeFunction<Connect>("g_signal_connect_data");
        if (!connect || !m_accessible) return;
        m_added = connect(m_accessible, "children-changed::add", reinterpret_cast<void (*)()>(&Added), this, nullptr, 0);
        m_removed =
            connect(m_accessible, "children-changed::remove", reinterpret_cast<void (*)()>(&Removed), this, nullptr, 0);
    }
    ~TabList() {
        static auto disconnect = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
        if (disconnect && m_added) disconnect(m_accessible, m_added);
        if (disconnect && m_removed) disconnect(m_accessible, m_removed);
    }
    TabList(const TabList&) = delete;
    TabList& operator=(const TabList&) = delete;

    const std::vector<void*>& Tabs() const { return m_tabs; }
    // What did not fit: a removal of a child not at its index, an index outside the list.
    const std::vector<std::string>& Faults() const { return m_faults; }

private:
    static void Added(void* /*notebook*/, unsigned index, void* child, void* self) {
        auto* list = static_cast<TabList*>(self);
        if (index > list->m_tabs.size()) {
            list->m_faults.push_back("a tab came at " + std::to_string(index) + " of " + std::to_string(list->m_tabs.size()));
            return;
        }
        list->m_tabs.insert(list->m_tabs.begin() + index, child);
    }
    static void Removed(void* /*notebook*/, unsigned index, void* child, void* self) {
        auto* list = static_cast<TabList*>(self);
        if (index >= list->m_tabs.size() || list->m_tabs[index] != child) {
            list->m_faults.push_back("a tab went from " + std::to_string(index) + " where it does not stand");
            list->m_tabs.erase(std::remove(list->m_tabs.begin(), list->m_tabs.end(), child), list->m_tabs.end());
            return;
        }
        list->m_tabs.erase(list->m_tabs.begin() + index);
    }

    void* m_accessible;
    unsigned long m_added = 0, m_removed = 0;
    std::vector<void*> m_tabs;
    std::vector<std::string> m_faults;
};

// An assistive tool as GTK's accessibility bridge serves it: it takes the notebook's pages as
// accessible objects and, whenever one of them changes state, reads its name and its states.
class AssistiveTool {
public:
    explicit AssistiveTool(wxWindow* notebook) : m_notebook(notebook) {}
    // Takes every page of the notebook as it is now.
    void Follow() {
        using GetAccessible = void* (*)(void* widget);
        using RefChild = void* (*)(void* accessible, int index);
        using ChildCount = int (*)(void* accessible);
        using Connect = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                          void* destroy, int flags);
        static auto accessible = NativeFunction<GetAccessible>("gtk_widget_get_accessible");
        static auto refChild = NativeFunction<RefChild>("atk_object_ref_accessible_child");
        static auto count = NativeFunction<ChildCount>("atk_object_get_n_accessible_children");
        static auto connect = NativeFunction<Connect>("g_signal_connect_data");
        static auto unref = NativeFunction<void (*)(void*)>("g_object_unref");
        if (!accessible || !refChild || !count || !connect || !unref) return;
        void* book = accessible(m_notebook->GetHandle());
        for (int i = 0, n = count(book); i < n; ++i) {
            void* page = refChild(book, i);
            connect(page, "state-change", reinterpret_cast<void (*)()>(&OnStateChange), nullptr, nullptr, 0);
            unref(page);
        }
    }

private:
    static void OnStateChange(void* page, const char* /*state*/, int /*set*/, void* /*data*/) {
        static auto name = NativeFunction<const char* (*)(void*)>("atk_object_get_name");
        static auto states = NativeFunction<void* (*)(void*)>("atk_object_ref_state_set");
        static auto unref = NativeFunction<void (*)(void*)>("g_object_unref");
        if (name) name(page);
        if (states && unref)
            if (void* set = states(page)) unref(set);
    }
    wxWindow* m_notebook;
};

}  // namespace a11ytest
