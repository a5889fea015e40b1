// Moving a notebook's pages (MoveNotebookPage, as the window's selection does to put the shown
// pages first): afterwards GTK shows the pages and their tabs in the order asked for, each tab
// with its page's title and image, the pages shown and the page selected as before; and the
// toolkit's lists of the pages and of their tabs are in step with GTK (a title given through
// the toolkit for the page at a place shows in GTK's tab of the page at that place). A move
// of GTK's own keeps the page in the notebook; where the toolkit's lists are not as that move
// expects, the page is taken out and put back, with the same result. The lists are made to
// disagree for real: a tab list longer than the page list, and a toolkit that follows GTK's
// reordering itself. A page taken out that the notebook refuses to take back at its place goes
// after the last page; one it refuses everywhere is kept and reported.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/list.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accessible_support.h"
#include "controls/gtk_native.h"
#include "frame_support.h"
#include "log_support.h"
#include "native_complaints.h"
#include "wait_support.h"

using frametest::FrameRun;
using testsupport::TempDir;

namespace {

// What GTK shows, asked of GTK itself.
namespace gtk {

using GType = unsigned long;

void* NthPage(wxNotebook* book, size_t at) {
    static auto nth = NativeFunction<void* (*)(void*, int)>("gtk_notebook_get_nth_page");
    return nth ? nth(book->GetHandle(), int(at)) : nullptr;
}
size_t PageCount(wxNotebook* book) {
    static auto count = NativeFunction<int (*)(void*)>("gtk_notebook_get_n_pages");
    return count ? size_t(count(book->GetHandle())) : 0;
}
void* CurrentPage(wxNotebook* book) {
    static auto current = NativeFunction<int (*)(void*)>("gtk_notebook_get_current_page");
    int at = current ? current(book->GetHandle()) : -1;
    return at >= 0 ? NthPage(book, size_t(at)) : nullptr;
}
bool Visible(void* widget) {
    static auto visible = NativeFunction<int (*)(void*)>("gtk_widget_get_visible");
    return widget && visible && visible(widget);
}
bool CanFocus(wxNotebook* book) {
    static auto canFocus = NativeFunction<int (*)(void*)>("gtk_widget_get_can_focus");
    return canFocus && canFocus(book->GetHandle());
}
void* TabOf(wxNotebook* book, void* page) {
    static auto tab = NativeFunction<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
    return tab && page ? tab(book->GetHandle(), page) : nullptr;
}

// The first widget in `widget` (itself included) of the GTK type its type function gives.
struct Search {
    GType type;
    void* found;
};
void FindIn(void* widget, void* search) {
    static auto isA = NativeFunction<int (*)(void*, GType)>("g_type_check_instance_is_a");
    static auto forEach = NativeFunction<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_foreach");
    static auto container = NativeFunction<GType (*)()>("gtk_container_get_type");
    auto* s = static_cast<Search*>(search);
    if (s->found || !widget || !isA || !forEach || !container) return;
    if (isA(widget, s->type)) s->found = widget;
    else if (isA(widget, container())) forEach(widget, &FindIn, search);
}
void* Find(void* widget, const char* typeFunction) {
    auto type = NativeFunction<GType (*)()>(typeFunction);
    Search search{type ? type() : 0, nullptr};
    if (type) FindIn(widget, &search);
    return search.found;
}

// The title the tab shows (the text of the label in it).
std::string TabTitle(wxNotebook* book, void* page) {
    static auto text = NativeFunction<const char* (*)(void*)>("gtk_label_get_text");
    void* label = Find(TabOf(book, page), "gtk_label_get_type");
    const char* title = label && text ? text(label) : nullptr;
    return title ? title : "(no label)";
}

// Whether the tab shows an image.
bool TabHasImage(wxNotebook* book, void* page) { return Visible(Find(TabOf(book, page), "gtk_image_get_type")); }

}  // namespace gtk

// The page of the notebook whose native widget is `widget`, found without the toolkit's order.
wxWindow* PageOf(wxNotebook* book, void* widget) {
    for (wxWindow* child : book->GetChildren())
        if (child->GetHandle() == widget) return child;
    return nullptr;
}

// The notebook's pages in GTK's order.
std::vector<wxWindow*> GtkOrder(wxNotebook* book) {
    std::vector<wxWindow*> pages;
    for (size_t i = 0; i < gtk::PageCount(book); ++i) pages.push_back(PageOf(book, gtk::NthPage(book, i)));
    return pages;
}

// The toolkit's list of the data of a notebook's tabs, reached as the program reaches it: through
// its base list (see controls/notebook_order.cpp).
struct TabListAccess : wxListBase {
    static wxNodeBase* (wxListBase::*Lookup())(size_t) const { return &TabListAccess::Item; }
    static wxNodeBase* (wxListBase::*Appender())(void*) {
        return static_cast<wxNodeBase* (wxListBase::*)(void*)>(&TabListAccess::Append);
    }
    static bool (wxListBase::*Deleter())(wxNodeBase*) { return &TabListAccess::DeleteNode; }
};
wxListBase& TabList(wxNotebook* book) { return book->m_pagesData; }
size_t TabCount(wxNotebook* book) { return TabList(book).GetCount(); }
// The place in the list where the data of each tab is kept.
std::vector<void**> TabSlots(wxNotebook* book) {
    std::vector<void**> slots;
    wxListBase& tabs = TabList(book);
    for (size_t i = 0; i < tabs.GetCount(); ++i)
        if (wxNodeBase* node = (tabs.*TabListAccess::Lookup())(i)) slots.push_back(node->GetDataPtr());
    return slots;
}

// The toolkit's list of a notebook's pages.
struct PageListAccess : wxNotebook {
    static wxVector<wxWindow*> wxBookCtrlBase::*Pages() { return &PageListAccess::m_pages; }
};
wxVector<wxWindow*>& PageList(wxNotebook* book) { return book->*PageListAccess::Pages(); }

// Checks that the toolkit's lists are in step with GTK: the toolkit's page at each place is
// GTK's page there, and its tab there is GTK's tab of that page (a title given through the
// toolkit for that place shows in that tab, its title and image are the ones the tab shows).
// The tab list holds `extraTabs` entries beyond the pages.
void ExpectToolkitInStepWithGtk(wxNotebook* book, const std::string& what, size_t extraTabs = 0) {
    const size_t count = book->GetPageCount();
    ASSERT_EQ(gtk::PageCount(book), count) << what;
    ASSERT_EQ(TabCount(book), count + extraTabs) << what;
    std::vector<std::string> titles;
    for (size_t i = 0; i < count; ++i) {
        void* page = gtk::NthPage(book, i);
        EXPECT_EQ(book->GetPage(i)->GetHandle(), page) << what << ": page " << i;
        titles.push_back(gtk::TabTitle(book, page));
        EXPECT_EQ(book->GetPageText(i).ToStdString(), titles.back()) << what << ": title " << i;
        EXPECT_EQ(book->GetPageImage(i) != wxNotebook::NO_IMAGE, gtk::TabHasImage(book, page)) << what << ": image " << i;
    }
    for (size_t i = 0; i < count; ++i) book->SetPageText(i, "tab " + std::to_string(i));
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(gtk::TabTitle(book, gtk::NthPage(book, i)), "tab " + std::to_string(i)) << what << ": tab " << i;
    for (size_t i = 0; i < count; ++i) book->SetPageText(i, titles[i]);
}

// Counts the emissions of a GTK signal of a widget ("page-removed" of a notebook: a page
// taken out of it).
class SignalCount {
public:
    SignalCount(void* widget, const char* signal) : m_widget(widget) {
        using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
        static auto connect = NativeFunction<Connect>("g_signal_connect_data");
        if (connect) m_handler = connect(widget, signal, reinterpret_cast<void (*)()>(&Count), this, nullptr, 0);
        EXPECT_NE(m_handler, 0u) << signal;
    }
    ~SignalCount() {
        static auto disconnect = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
        if (disconnect && m_handler) disconnect(m_widget, m_handler);
    }
    SignalCount(const SignalCount&) = delete;
    SignalCount& operator=(const SignalCount&) = delete;
    int count = 0;

private:
    static void Count(void*, void*, unsigned, void* self) { ++static_cast<SignalCount*>(self)->count; }
    void* m_widget;
    unsigned long m_handler = 0;
};

// A tab list longer than the page list, as long as it lives: an entry without a tab after the
// last, which the toolkit never reaches by a page's place.
class ExtraTabEntry {
public:
    explicit ExtraTabEntry(wxNotebook* book) : m_book(book) {
        m_node = (TabList(book).*TabListAccess::Appender())(nullptr);
        EXPECT_NE(m_node, nullptr);
    }
    ~ExtraTabEntry() {
        if (m_node) (TabList(m_book).*TabListAccess::Deleter())(m_node);
    }
    ExtraTabEntry(const ExtraTabEntry&) = delete;
    ExtraTabEntry& operator=(const ExtraTabEntry&) = delete;

private:
    wxNotebook* m_book;
    wxNodeBase* m_node = nullptr;
};

// A toolkit that follows GTK's reordering of the notebook's pages itself, as long as it lives:
// once GTK has moved a page, it moves the page's entries in its lists to the page's new place.
// Both its lists (the page found by its place in the page list), or the tab list alone: then the
// tab of each page is known from the lists in step with GTK when the follower starts, or at a
// Resync (the tab of a page put back into the notebook is a new one).
class ToolkitFollowingReorders {
public:
    enum Lists { kBoth, kTabsOnly };
    ToolkitFollowingReorders(wxNotebook* book, Lists lists) : m_book(book), m_lists(lists) {
        using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
        static auto connect = NativeFunction<Connect>("g_signal_connect_data");
        Resync();
        if (connect)
            m_handler = connect(book->GetHandle(), "page-reordered", reinterpret_cast<void (*)()>(&Reordered), this,
                                nullptr, 0);
        EXPECT_NE(m_handler, 0u);
    }
    ~ToolkitFollowingReorders() {
        static auto disconnect = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
        if (disconnect && m_handler) disconnect(m_book->GetHandle(), m_handler);
    }
    ToolkitFollowingReorders(const ToolkitFollowingReorders&) = delete;
    ToolkitFollowingReorders& operator=(const ToolkitFollowingReorders&) = delete;

    // Takes the tab of each page from the lists, in step with GTK now.
    void Resync() {
        m_pageOfTab.clear();
        std::vector<void**> slots = TabSlots(m_book);
        for (size_t i = 0; i < slots.size() && i < gtk::PageCount(m_book); ++i)
            m_pageOfTab[*slots[i]] = gtk::NthPage(m_book, i);
    }
    int reorders = 0;

private:
    static void Reordered(void* /*notebook*/, void* page, unsigned to, void* self) {
        auto* follower = static_cast<ToolkitFollowingReorders*>(self);
        ++follower->reorders;
        follower->Follow(page, to);
    }
    void Follow(void* page, size_t to) {
        wxVector<wxWindow*>& pages = PageList(m_book);
        std::vector<void**> slots = TabSlots(m_book);
        size_t from = slots.size();
        if (m_lists == kBoth) {
            for (size_t i = 0; i < pages.size(); ++i)
                if (pages[i]->GetHandle() == page) from = i;
        } else {
            for (size_t i = 0; i < slots.size(); ++i)
                if (m_pageOfTab.count(*slots[i]) && m_pageOfTab[*slots[i]] == page) from = i;
        }
        ASSERT_LT(from, slots.size()) << "the follower does not know the page moved";
        ASSERT_LT(to, slots.size());
        if (m_lists == kBoth) {
            wxWindow* moved = pages[from];
            pages.erase(pages.begin() + from);
            pages.insert(pages.begin() + to, moved);
        }
        std::vector<void*> data;
        for (void** slot : slots) data.push_back(*slot);
        void* moved = data[from];
        data.erase(data.begin() + from);
        data.insert(data.begin() + to, moved);
        for (size_t i = 0; i < slots.size(); ++i) *slots[i] = data[i];
    }
    wxNotebook* m_book;
    Lists m_lists;
    std::map<void*, void*> m_pageOfTab;
    unsigned long m_handler = 0;
};

// A notebook of six pages in a window on the screen, titled "Page 0" to "Page 5" in their first
// order; pages 1 and 4 have images; pages 2 and 5 are hidden, as the window hides a page
// (ShowNotebookPage); page 3 is selected.
class SixPages {
public:
    // The notebook is made by `make` where given (a class derived from the toolkit's).
    explicit SixPages(wxNotebook* (*make)(wxWindow* parent) = nullptr) {
        frame = new wxFrame(nullptr, wxID_ANY, "notebook", wxDefaultPosition, wxSize(600, 400));
        book = make ? make(frame) : new wxNotebook(frame, wxID_ANY);
        auto* images = new wxImageList(16, 16);
        for (unsigned char shade : {0x40, 0xC0}) {
            wxImage image(16, 16);
            image.SetRGB(wxRect(0, 0, 16, 16), shade, shade, shade);
            images->Add(wxBitmap(image));
        }
        book->AssignImageList(images);
        for (int i = 0; i < 6; ++i) {
            wxPanel* page = new wxPanel(book, wxID_ANY);
            int image = i == 1 ? 0 : i == 4 ? 1 : wxNotebook::NO_IMAGE;
            book->AddPage(page, "Page " + std::to_string(i), false, image);
            pages.push_back(page);
        }
        uitest::ShowAndWait(frame);
        for (int hidden : {2, 5}) ShowNotebookPage(pages[size_t(hidden)], false);
        book->ChangeSelection(3);
        uitest::WaitUntilLaidOut(frame);
        focusable = gtk::CanFocus(book);
    }
    ~SixPages() {
        // The pages go with the window: the notebook shows no tabs while they go, as the
        // program's window does (see ShowNotebookTabs).
        ShowNotebookTabs(book, false);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    SixPages(const SixPages&) = delete;
    SixPages& operator=(const SixPages&) = delete;

    // Moves the page (by its first place) to `to`, as the window does, and in `order`, the
    // order the notebook should then show. Answers whether the page was elsewhere.
    bool Move(size_t page, size_t to) {
        wxWindow* moved = pages[page];
        auto at = std::find(order.begin(), order.end(), moved);
        const bool elsewhere = at != order.begin() + long(to);
        MoveNotebookPage(book, moved, to);
        order.erase(at);
        order.insert(order.begin() + long(to), moved);
        return elsewhere;
    }

    // Checks that GTK shows the pages in `order`, each with its title and image, the hidden ones
    // hidden, page 3 selected, and that the toolkit is in step with GTK.
    void ExpectAsOrdered(const std::string& what, size_t extraTabs = 0) {
        uitest::WaitUntilLaidOut(frame);
        EXPECT_EQ(GtkOrder(book), order) << what;
        for (size_t first = 0; first < pages.size(); ++first) {
            void* page = pages[first]->GetHandle();
            const std::string name = what + ": page " + std::to_string(first);
            EXPECT_EQ(gtk::TabTitle(book, page), "Page " + std::to_string(first)) << name;
            EXPECT_EQ(gtk::TabHasImage(book, page), first == 1 || first == 4) << name;
            int at = book->FindPage(pages[first]);
            ASSERT_NE(at, wxNOT_FOUND) << name;
            EXPECT_EQ(book->GetPageImage(size_t(at)), first == 1 ? 0 : first == 4 ? 1 : wxNotebook::NO_IMAGE) << name;
            EXPECT_EQ(gtk::Visible(page), first != 2 && first != 5) << name;
            // GTK draws the tab of every page it shows.
            if (first != 2 && first != 5) {
                EXPECT_TRUE(gtk::Visible(gtk::TabOf(book, page))) << name;
            }
        }
        EXPECT_EQ(gtk::CurrentPage(book), pages[3]->GetHandle()) << what;
        EXPECT_EQ(book->GetSelection(), book->FindPage(pages[3])) << what;
        EXPECT_EQ(gtk::CanFocus(book), focusable) << what;
        ExpectToolkitInStepWithGtk(book, what, extraTabs);
    }

    // The moves made in each test: to either end and back, forward and back between others, the
    // selected page, a hidden page, neighbours, and a page to where it is. afterEach(what,
    // moved) is called after each, `moved` false where the page was there already.
    template <class AfterEach>
    void MoveAround(AfterEach afterEach) {
        const std::pair<size_t, size_t> moves[] = {{0, 5}, {0, 0}, {1, 3}, {4, 1}, {3, 0}, {3, 5},
                                                   {2, 4}, {5, 0}, {4, 3}, {1, 2}, {3, 1}};
        for (auto [page, to] : moves) {
            bool moved = Move(page, to);
            afterEach("page " + std::to_string(page) + " to " + std::to_string(to), moved);
        }
    }

    wxFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    std::vector<wxWindow*> pages;  // in their first order
    std::vector<wxWindow*> order;  // the order the notebook should show
    bool focusable = false;        // whether the keyboard reaches the notebook's tabs
};

}  // namespace

TEST(NotebookOrder, AMoveOfGtksOwnKeepsTheToolkitInStep) {
    uitest::NativeComplaints complaints;
    {
        SixPages six;
        six.order = six.pages;
        six.ExpectAsOrdered("at the start");
        SignalCount removals(six.book->GetHandle(), "page-removed");
        six.MoveAround([&](const std::string& what, bool) {
            six.ExpectAsOrdered(what);
            EXPECT_EQ(removals.count, 0) << what << ": the page was taken out of the notebook";
        });
    }
    EXPECT_EQ(complaints.lines, std::vector<std::string>{});
}

TEST(NotebookOrder, ATabListLongerThanThePageListHasThePageTakenOutAndPutBack) {
    uitest::NativeComplaints complaints;
    {
        SixPages six;
        six.order = six.pages;
        SignalCount removals(six.book->GetHandle(), "page-removed");
        {
            ExtraTabEntry extra(six.book);
            six.MoveAround([&](const std::string& what, bool moved) {
                six.ExpectAsOrdered(what, 1);
                EXPECT_EQ(removals.count > 0, moved) << what << ": taken out of the notebook (or not)";
                removals.count = 0;
            });
        }
        six.ExpectAsOrdered("the tab list as long as the page list again");
    }
    EXPECT_EQ(complaints.lines, std::vector<std::string>{});
}

TEST(NotebookOrder, PagesTakenOutAndPutBackAreToldToAssistiveToolsAsMoves) {
    // With the window's change of GTK's accessibility layer (assistive tools are given the
    // shown tabs alone), an assistive tool that follows the notebook hears of a page taken out
    // and put back as of a move: its list is the shown tabs, in order, each the same object as
    // before the move. The notebook is one the keyboard does not reach, and stays so.
    ASSERT_TRUE(ListOnlyShownPagesToAssistiveTools());
    uitest::NativeComplaints complaints;
    {
        SixPages six;
        six.book->SetCanFocus(false);
        six.focusable = false;
        six.order = six.pages;
        a11ytest::TabList list(six.book);
        a11ytest::AssistiveTool tool(six.book);
        tool.Follow();
        std::map<wxWindow*, void*> objects;
        for (const a11ytest::Tab& tab : a11ytest::TabsOf(six.book)) objects[tab.page] = tab.object;
        ASSERT_EQ(objects.size(), 4u);
        ExtraTabEntry extra(six.book);
        six.MoveAround([&](const std::string& what, bool) {
            six.ExpectAsOrdered(what, 1);
            std::vector<wxWindow*> shown;
            for (wxWindow* page : six.order)
                if (page != six.pages[2] && page != six.pages[5]) shown.push_back(page);
            std::vector<a11ytest::Tab> tabs = a11ytest::TabsOf(six.book);
            std::vector<wxWindow*> tabPages;
            std::vector<void*> tabObjects;
            for (const a11ytest::Tab& tab : tabs) {
                tabPages.push_back(tab.page);
                tabObjects.push_back(tab.object);
                EXPECT_EQ(tab.object, objects[tab.page]) << what << ": \"" << tab.name << "\" has a new tab object";
                EXPECT_EQ(tab.name, gtk::TabTitle(six.book, tab.page->GetHandle())) << what;
            }
            EXPECT_EQ(tabPages, shown) << what;
            EXPECT_EQ(list.Tabs(), tabObjects) << what << ": the tool's list is not the tabs shown";
            EXPECT_EQ(list.Faults(), std::vector<std::string>{}) << what;
            tool.Follow();
        });
    }
    EXPECT_EQ(complaints.lines, std::vector<std::string>{});
}

TEST(NotebookOrder, AToolkitThatFollowsGtksReorderingHasThePageTakenOutAndPutBack) {
    for (auto lists : {ToolkitFollowingReorders::kBoth, ToolkitFollowingReorders::kTabsOnly}) {
        const std::string which = lists == ToolkitFollowingReorders::kBoth ? "both lists followed, "
                                                                            : "the tab list followed, ";
        uitest::NativeComplaints complaints;
        {
            SixPages six;
            six.order = six.pages;
            SignalCount removals(six.book->GetHandle(), "page-removed");
            ToolkitFollowingReorders follower(six.book, lists);
            six.MoveAround([&](const std::string& what, bool moved) {
                six.ExpectAsOrdered(which + what);
                EXPECT_EQ(follower.reorders > 0, moved) << which << what << ": GTK's own move tried (or not)";
                EXPECT_EQ(removals.count > 0, moved) << which << what << ": taken out of the notebook (or not)";
                removals.count = follower.reorders = 0;
                follower.Resync();
            });
        }
        EXPECT_EQ(complaints.lines, std::vector<std::string>{}) << which;
    }
}

TEST(NotebookOrder, PagesTakenOutAndPutBackKeepGtksAccessibilityLayerQuiet) {
    // GTK's accessibility layer (without the window's change of it) follows the notebook, and
    // an assistive tool reads the name of every tab whose state changes: a page taken out of
    // the notebook tells nobody of a tab it no longer has, and every page shown later shows its
    // tab.
    uitest::NativeComplaints complaints;
    {
        SixPages six;
        six.order = six.pages;
        a11ytest::AssistiveTool tool(six.book);
        tool.Follow();
        ExtraTabEntry extra(six.book);
        six.MoveAround([&](const std::string& what, bool) {
            six.ExpectAsOrdered(what, 1);
            tool.Follow();
        });
        for (size_t hidden : {2, 5}) {
            ShowNotebookPage(six.pages[hidden], true);
            uitest::WaitUntilLaidOut(six.frame);
            EXPECT_TRUE(gtk::Visible(gtk::TabOf(six.book, six.pages[hidden]->GetHandle()))) << hidden;
        }
    }
    EXPECT_EQ(complaints.lines, std::vector<std::string>{});
}

namespace {

// Does something once, when GTK's notebook has taken a given page out (its "page-removed"
// signal): as a handler of a page's going might, while the toolkit takes the page out to put
// it back elsewhere.
class WhenTakenOut {
public:
    WhenTakenOut(wxNotebook* book, wxWindow* page, std::function<void()> act)
        : m_book(book), m_page(page), m_act(std::move(act)) {
        using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
        static auto connect = NativeFunction<Connect>("g_signal_connect_data");
        if (connect)
            m_handler = connect(book->GetHandle(), "page-removed", reinterpret_cast<void (*)()>(&Removed), this,
                                nullptr, 0);
        EXPECT_NE(m_handler, 0u);
    }
    ~WhenTakenOut() {
        static auto disconnect = NativeFunction<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
        if (disconnect && m_handler) disconnect(m_book->GetHandle(), m_handler);
    }
    WhenTakenOut(const WhenTakenOut&) = delete;
    WhenTakenOut& operator=(const WhenTakenOut&) = delete;
    bool acted = false;

private:
    static void Removed(void* /*notebook*/, void* page, unsigned /*place*/, void* self) {
        auto* when = static_cast<WhenTakenOut*>(self);
        if (when->acted || page != when->m_page->GetHandle()) return;
        when->acted = true;
        when->m_act();
    }
    wxNotebook* m_book;
    wxWindow* m_page;
    std::function<void()> m_act;
    unsigned long m_handler = 0;
};

// The toolkit's notebook, but one that refuses to take a page at a place before its last page
// as many times as `refusals` says, as the toolkit refuses a place beyond its pages.
class NotebookRefusingPlaces : public wxNotebook {
public:
    using wxNotebook::wxNotebook;
    bool InsertPage(size_t at, wxWindow* page, const wxString& text, bool select, int image) override {
        if (refusals > 0 && at < GetPageCount()) {
            --refusals;
            return false;
        }
        return wxNotebook::InsertPage(at, page, text, select, image);
    }
    int refusals = 0;
};

}  // namespace

// A page moved the slow way (the tab list is longer than the page list) that the notebook
// refuses to take back at its new place is put back after the last page, with its title and
// image, shown or hidden as before, and the selected page stays selected: the page is not lost.
TEST(NotebookOrder, APageTheNotebookRefusesAtItsPlaceIsPutBackAfterTheLast) {
    uitest::NativeComplaints complaints;
    logsupport::CaptureLog log;
    {
        SixPages six([](wxWindow* parent) -> wxNotebook* { return new NotebookRefusingPlaces(parent, wxID_ANY); });
        auto* book = static_cast<NotebookRefusingPlaces*>(six.book);
        ExtraTabEntry extra(book);
        // A page with neither image nor a hidden state, one with an image, a hidden one, the
        // selected one.
        for (size_t moved : {size_t(0), size_t(1), size_t(2), size_t(3)}) {
            const std::string what = "page " + std::to_string(moved);
            wxWindow* page = six.pages[moved];
            std::vector<wxWindow*> expected = GtkOrder(book);
            expected.erase(std::find(expected.begin(), expected.end(), page));
            expected.push_back(page);
            const size_t to = book->FindPage(page) == 2 ? 1 : 2;
            const bool shown = gtk::Visible(page->GetHandle());
            book->refusals = 1;
            MoveNotebookPage(book, page, to);
            EXPECT_EQ(book->refusals, 0) << what << ": the notebook was not asked to take the page at its place";
            uitest::WaitUntilLaidOut(six.frame);
            EXPECT_EQ(GtkOrder(book), expected) << what;
            EXPECT_EQ(book->FindPage(page), 5) << what;
            EXPECT_EQ(gtk::TabTitle(book, page->GetHandle()), "Page " + std::to_string(moved)) << what;
            EXPECT_EQ(gtk::TabHasImage(book, page->GetHandle()), moved == 1) << what;
            EXPECT_EQ(gtk::Visible(page->GetHandle()), shown) << what;
            EXPECT_EQ(gtk::CurrentPage(book), six.pages[3]->GetHandle()) << what;
            EXPECT_EQ(book->GetSelection(), book->FindPage(six.pages[3])) << what;
            ExpectToolkitInStepWithGtk(book, what, 1);
        }
    }
    EXPECT_EQ(log.errors, std::vector<std::string>{});
    EXPECT_EQ(complaints.lines, std::vector<std::string>{});
}

// The page moved the slow way is taken from the notebook while it is out: a handler of its
// going gives it to the window. The toolkit takes it back neither at its place nor after the
// last page: the toolkit's error log says which page is missing from the notebook, and the page
// lives on in the window it was given to. The notebook's other pages stay as they were.
TEST(NotebookOrder, APageThatCannotGoBackAtAllIsReportedAndKept) {
    uitest::NativeComplaints complaints;
    logsupport::CaptureLog log;
    {
        SixPages six;
        wxNotebook* book = six.book;
        ExtraTabEntry extra(book);
        wxWindow* page = six.pages[1];
        bool destroyed = false;
        page->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == page) destroyed = true;
            event.Skip();
        });
        std::vector<wxWindow*> others = GtkOrder(book);
        others.erase(std::find(others.begin(), others.end(), page));
        {
            WhenTakenOut when(book, page, [&] { page->Reparent(six.frame); });
            MoveNotebookPage(book, page, 4);
            EXPECT_TRUE(when.acted) << "the page was not taken out";
        }
        uitest::WaitUntilLaidOut(six.frame);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("\"Page 1\""), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("missing from the notebook"), std::string::npos) << log.errors[0];
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(page->GetParent(), six.frame);
        EXPECT_EQ(book->FindPage(page), wxNOT_FOUND);
        EXPECT_EQ(GtkOrder(book), others);
        EXPECT_EQ(gtk::CurrentPage(book), six.pages[3]->GetHandle());
        ExpectToolkitInStepWithGtk(book, "without the page", 1);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_EQ(complaints.lines, std::vector<std::string>{});
}

namespace {

// Waits until the toolkit has mapped and laid out what the last step changed.
void Settle() {
    for (wxWindow* top : wxTopLevelWindows) uitest::WaitUntilLaidOut(top);
}

// Lets the window, on the screen, prepare its pages in idle time.
void LetThePagesBePrepared(FrameRun& run) {
    uitest::WaitUntil([&] { return run.frame->IsShownOnScreen() && run.frame->PagesPrepared(); });
}

const auto& kFamilies = frametest::DemoFamilySwitches();

// What makes the toolkit's lists disagree with what a move of GTK's own expects.
enum class Disagreement { kNone, kLongerTabList, kToolkitFollowingReorders };

// Selects each family in turn, in the window on the demo machine, with the pages prepared in
// idle time first or after the selections, and checks after each: GTK shows the family's
// pages first, in order, with their titles, the first of them selected, and every other page
// hidden; the toolkit is in step with GTK; an assistive tool that has followed the notebook
// from the window's start has the tabs shown in its list, told at their indexes among them,
// and reads the names of tabs whose state changes; GTK says nothing up to the window's end.
// Pages are taken out and put back where the lists disagree, and only there.
void SwitchFamilies(Disagreement disagreement) {
    const bool slowWay = disagreement != Disagreement::kNone;
    for (bool preparedFirst : {true, false}) {
        const std::string order = preparedFirst ? "pages prepared first, " : "selections first, ";
        uitest::NativeComplaints complaints;
        {
            TempDir state;
            FrameRun run(frametest::DemoMachine(state.Path()));
            TessalFrame* f = run.frame;
            wxNotebook* book = f->m_pNotebook;
            a11ytest::TabList list(book);
            a11ytest::AssistiveTool tool(book);
            tool.Follow();
            SignalCount removals(book->GetHandle(), "page-removed");
            SignalCount reorders(book->GetHandle(), "page-reordered");
            int allRemovals = 0;
            // Gone before the window.
            std::optional<ExtraTabEntry> extra;
            std::optional<ToolkitFollowingReorders> follower;
            if (disagreement == Disagreement::kLongerTabList) extra.emplace(book);
            if (disagreement == Disagreement::kToolkitFollowingReorders)
                follower.emplace(book, ToolkitFollowingReorders::kBoth);
            const size_t extraTabs = extra ? 1 : 0;
            const bool focusable = gtk::CanFocus(book);
            // The accessible object of each shown page's tab, which stays the page's while it
            // stays shown, moved or not (as GTK's own move keeps it).
            std::map<wxWindow*, void*> tabObjects;
            auto check = [&](const std::string& what, const std::vector<int>& numbers) {
                Settle();
                std::vector<wxWindow*> shown = run.Existing(numbers);
                std::vector<wxWindow*> gtkOrder = GtkOrder(book);
                ASSERT_GE(gtkOrder.size(), shown.size()) << what;
                ASSERT_EQ(std::count(gtkOrder.begin(), gtkOrder.end(), nullptr), 0) << what;
                EXPECT_EQ(std::vector<wxWindow*>(gtkOrder.begin(), gtkOrder.begin() + long(shown.size())), shown) << what;
                std::vector<std::string> titles;
                for (int n : numbers)
                    if (f->Page(n)) titles.push_back(PageRow(n).title);
                std::vector<std::string> gtkTitles;
                for (wxWindow* page : shown) gtkTitles.push_back(gtk::TabTitle(book, page->GetHandle()));
                EXPECT_EQ(gtkTitles, titles) << what;
                for (size_t i = 0; i < gtkOrder.size(); ++i) {
                    bool inSet = i < shown.size();
                    EXPECT_EQ(gtk::Visible(gtkOrder[i]->GetHandle()), inSet) << what << ": page " << i;
                    if (inSet) {
                        EXPECT_TRUE(gtk::Visible(gtk::TabOf(book, gtkOrder[i]->GetHandle()))) << what << ": tab " << i;
                    }
                }
                ASSERT_FALSE(shown.empty()) << what;
                EXPECT_EQ(gtk::CurrentPage(book), shown.front()->GetHandle()) << what;
                EXPECT_EQ(run.Pages(), shown) << what;
                EXPECT_EQ(run.Tabs(), titles) << what;
                ExpectToolkitInStepWithGtk(book, what, extraTabs);
                // The assistive tool's list is the tabs shown, each at its index among them.
                std::vector<a11ytest::Tab> tabs = a11ytest::TabsOf(book);
                ASSERT_EQ(tabs.size(), shown.size()) << what;
                std::vector<void*> objects;
                std::vector<std::string> names;
                for (size_t i = 0; i < tabs.size(); ++i) {
                    objects.push_back(tabs[i].object);
                    names.push_back(tabs[i].name);
                    EXPECT_EQ(tabs[i].page, shown[i]) << what << ": tab " << i;
                    EXPECT_EQ(tabs[i].index, int(i)) << what << ": tab " << i;
                }
                EXPECT_EQ(names, titles) << what;
                EXPECT_EQ(list.Tabs(), objects) << what << ": the tool's list is not the tabs shown";
                EXPECT_EQ(list.Faults(), std::vector<std::string>{}) << what;
                std::map<wxWindow*, void*> nowShown;
                for (const a11ytest::Tab& tab : tabs) {
                    nowShown[tab.page] = tab.object;
                    if (tabObjects.count(tab.page)) {
                        EXPECT_EQ(tab.object, tabObjects[tab.page]) << what << ": \"" << tab.name << "\" has a new tab object";
                    }
                }
                tabObjects = nowShown;
                EXPECT_EQ(gtk::CanFocus(book), focusable) << what;
                tool.Follow();
            };
            if (preparedFirst) LetThePagesBePrepared(run);
            for (const auto& [at, numbers] : kFamilies) {
                removals.count = reorders.count = 0;
                ASSERT_GE(run.Select(at), 0) << order << at;
                check(order + at, numbers);
                allRemovals += removals.count;
                // A move of GTK's own keeps the pages in the notebook; with the lists of unequal
                // length it is not even tried; where GTK's move was tried and undone, the page
                // was taken out and put back.
                if (disagreement == Disagreement::kNone) {
                    EXPECT_EQ(removals.count, 0) << order << at;
                }
                if (disagreement == Disagreement::kLongerTabList) {
                    EXPECT_EQ(reorders.count, 0) << order << at;
                }
                if (follower) {
                    EXPECT_EQ(removals.count > 0, reorders.count > 0) << order << at;
                    follower->Resync();
                }
            }
            EXPECT_EQ(allRemovals > 0, slowWay) << order;
            if (!preparedFirst) {
                LetThePagesBePrepared(run);
                check(order + "the pages prepared", kFamilies.back().second);
            }
        }
        EXPECT_EQ(complaints.lines, std::vector<std::string>{}) << order;
    }
}

}  // namespace

TEST(NotebookOrder, SwitchingFamiliesMovesThePagesInGtkAndTheToolkitAlike) { SwitchFamilies(Disagreement::kNone); }

TEST(NotebookOrder, SwitchingFamiliesWithATabListLongerThanThePageListShowsTheSame) {
    SwitchFamilies(Disagreement::kLongerTabList);
}

TEST(NotebookOrder, SwitchingFamiliesWithAToolkitThatFollowsGtksReorderingShowsTheSame) {
    SwitchFamilies(Disagreement::kToolkitFollowingReorders);
}
