// The main window's dispatch from a function to its pages and EEPROM commands: the register
// pages of every listed device id (by sub-class, extended space and the Type 1 variant), the
// default page set of any other function (by header type, class and capability list, with a
// bounded walk of that list), the EEPROM pages, menu states and type codes of each id under
// the command-line switches, each EEPROM family's conditions, type codes and pages, and the
// content length a serial flash's length word gives. The expected tables are written out here
// in their own form (page class names, id lists, conditions), apart from the program's.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/page_table.h"

namespace {

int NumberOf(const std::string& className) {
    for (const PageTableRow& row : g_PageTable)
        if (className == row.className) return row.number;
    ADD_FAILURE() << "no page class " << className;
    return 0;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

DeviceRecord Record(uint16_t vendor, uint16_t device, uint32_t deviceNumber, uint32_t classCode) {
    DeviceRecord r;
    r.usVendorId = vendor;
    r.usDeviceId = device;
    r.ulDevice = deviceNumber;
    r.ulClassCode = classCode;
    r.usCfgSize = 0x1000;
    return r;
}

// An image: a header of the given base class and sub-class, byte 0x100 as given, and a
// classic list that holds capability 0x10 or not. The header type (byte 0x0E) is 1 for a
// bridge class and 0 otherwise, unless given.
std::vector<unsigned char> Image(int size, unsigned char subClass, unsigned char byte100, bool pcie,
                                 unsigned char baseClass = 0x06, int headerType = -1) {
    std::vector<unsigned char> image(size_t(size), 0);
    image[0x0B] = baseClass;
    image[0x0A] = subClass;
    image[0x0E] = static_cast<unsigned char>(headerType >= 0 ? headerType : baseClass == 0x06 ? 1 : 0);
    if (size > 0x100) image[0x100] = byte100;
    image[0x34] = 0x40;
    image[0x40] = 0x01;  // power management
    image[0x41] = 0x50;
    image[0x50] = pcie ? 0x10 : 0x05;
    image[0x51] = 0x00;
    return image;
}

// The register page table: ids, then the pages in order. "T1*" is the Type 1 page or its
// non-transparent variant by sub-class 0x80; "[AER,VC,EXT]" only when byte 0x100 is not 0xFF;
// "[NT2,NT1]" only with sub-class 0x80.
const std::vector<std::pair<std::string, std::string>> kRegisterTable = {
    {"1B26", "T1, CAP, wxPanelMiscXB26"},
    {"5C21, 5C23", "T1, CAP, wxPanelMiscKB2X"},
    {"5C35, 5C37, 5C39, 5C53", "T1, CAP, wxPanelMiscKB3X"},
    {"6A52, 6A57, 6A59, 6A61, 6A65, 6A67, 6A71, 6A78, 6B52, 6B61, 7D10, 7D17, 7D19, 7D1A",
     "T1*, CAP, PCIE, AER, VC, EXT, wxPanelMiscMS61"},
    {"7D1E, 7D1F", "T0, CAP, PCIE, wxPanelMiscUSB"},
    {"2D12, 2D13", "T0, CAP, PCIE"},
    {"2D11, 8E83, 8E84, 8E85, 8E86, 8E87", "T1, CAP, PCIE, [AER, VC, EXT, wxPanelMiscRB83"},
    {"9C47, 9C48", "T1, CAP, PCIE, [AER, VC, EXT, wxPanelMiscRG47"},
    {"4E71, 4E72, 4E73", "T1*, CAP, PCIE, AER, VC, EXT, wxPanelMiscGS73"},
    {"4F71, 4F72, 4F73", "T1*, CAP, PCIE, AER, VC, EXT, wxPanelMiscGS73L"},
    {"4E80, 4E81, 4E84, 4E85, 4E86, 4F81, 8606", "T1*, CAP, PCIE, AER, VC, EXT, wxPanelMiscGS85"},
    {"3A42, 3A43, 3A44, 3A46, 4E88, 4E89, 4E90, 4E92, 4E95, 4E96",
     "T1*, CAP, PCIE, AER, VC, EXT, wxPanelMiscGS95, wxPanelMiscGS95_2, [NT"},
    {"0E61, 0E62, 0E64, 0E68", "T0, CAP, PCIE, AER, EXT, wxPanelMiscSU68"},
    {"0F82, 0F84, 0F88", "T0"},
};

std::vector<int> Expand(const std::string& pages, bool subClass80, bool extended, bool refresh) {
    std::vector<int> out;
    bool inExtended = false;
    for (std::string name : Split(pages)) {
        if (name == "[AER") {
            inExtended = true;
            name = "AER";
        }
        if (name == "[NT") {
            if (subClass80) {
                if (refresh) out.insert(out.end(), {NumberOf("wxPanelMiscGS95NT1"), NumberOf("wxPanelMiscGS95NT2")});
                else out.insert(out.end(), {NumberOf("wxPanelMiscGS95NT2"), NumberOf("wxPanelMiscGS95NT1")});
            }
            continue;
        }
        bool conditional = inExtended && (name == "AER" || name == "VC" || name == "EXT");
        if (conditional && !extended) continue;
        static const std::map<std::string, std::string> abbreviations = {
            {"T0", "wxPanelPciConfigSpaceType0"}, {"T1", "wxPanelPciConfigSpaceType1"},
            {"CAP", "wxPanelPciCapabilities"}, {"PCIE", "wxPanelPciExpressCapabilities"},
            {"AER", "wxPanelPciExpressExtendedCapabilities1"}, {"VC", "wxPanelPciExpressExtendedCapabilities2"},
            {"EXT", "wxPanelPciExpressExtendedCapabilities3"}};
        if (name == "T1*") name = subClass80 ? "wxPanelPciConfigSpaceType1_1" : "T1";
        auto a = abbreviations.find(name);
        out.push_back(NumberOf(a != abbreviations.end() ? a->second : name));
    }
    return out;
}

std::vector<uint16_t> Ids(const std::string& list) {
    std::vector<uint16_t> ids;
    for (const std::string& id : Split(list)) ids.push_back(uint16_t(std::stoul(id, nullptr, 16)));
    return ids;
}

}  // namespace

TEST(Dispatch, RegisterPagesOfEveryListedIdFollowTheTable) {
    // The header type does not enter the identifier dispatch (the GS-95's non-transparent
    // port has a Type 0 header and takes the Type 1 variant by its sub-class).
    for (const auto& [ids, pages] : kRegisterTable)
        for (uint16_t id : Ids(ids))
            for (bool sub80 : {false, true})
                for (unsigned char byte100 : {0x00, 0x01, 0xFF})
                    for (int headerType : {0x00, 0x01})
                        for (bool refresh : {false, true}) {
                            DeviceRecord r = Record(id == 0x8606 ? 0x10B5 : 0x1C3A, id, 0, 0x060400);
                            auto image = Image(0x1000, sub80 ? 0x80 : 0x04, byte100, true, 0x06, headerType);
                            EXPECT_EQ(RegisterPageSet(r, image.data(), int(image.size()), refresh),
                                      Expand(pages, sub80, byte100 != 0xFF, refresh))
                                << std::hex << id << " sub80 " << sub80 << " byte100 " << int(byte100)
                                << " header type " << headerType;
                        }
}

TEST(Dispatch, DefaultPageSetByHeaderTypeClassAndCapabilityList) {
    struct Case {
        uint16_t vendor, device;
        int size;
        unsigned char baseClass, subClass, byte100;
        bool pcie;
        std::string pages;
        int headerType = -1;  // -1: 1 for a bridge class, else 0
    } cases[] = {
        // Another vendor's bridge, a function without capability 0x10, one with it.
        {0x8086, 0xA338, 0x1000, 0x06, 0x04, 0x00, true, "T1, CAP, PCIE, AER, VC, EXT"},
        {0x8086, 0xA338, 0x1000, 0x06, 0x04, 0xFF, true, "T1, CAP, PCIE"},
        {0x8086, 0x1533, 0x1000, 0x02, 0x00, 0x00, false, "T0, CAP"},
        {0x8086, 0x1533, 0x1000, 0x02, 0x00, 0x00, true, "T0, CAP, PCIE, AER, VC, EXT"},
        {0x8086, 0xA338, 0x1000, 0x06, 0x80, 0x00, false, "wxPanelPciConfigSpaceType1_1, CAP"},
        // A 256-byte image has no byte 0x100: no extended pages.
        {0x8086, 0x1901, 0x100, 0x06, 0x04, 0x00, true, "T1, CAP, PCIE"},
        // The maker's ids without a rule, and 0x10B5 parts other than 0x8606.
        {0x1C3A, 0x6A58, 0x400, 0x06, 0x04, 0x00, true, "T1, CAP, PCIE, AER, VC, EXT"},
        {0x1C3A, 0x4E8C, 0x1000, 0x06, 0x04, 0xFF, true, "T1, CAP, PCIE"},
        {0x1C3A, 0x4E8D, 0x1000, 0x05, 0x04, 0x00, false, "T0, CAP"},
        {0x10B5, 0x8732, 0x1000, 0x06, 0x04, 0x00, false, "T1, CAP"},
        // Another vendor's function with a listed id takes the default set, except 0x8606.
        {0x8086, 0x4E95, 0x1000, 0x06, 0x04, 0x00, false, "T1, CAP"},
        {0x8086, 0x8606, 0x1000, 0x06, 0x04, 0x00, true, "T1, CAP, PCIE, AER, VC, EXT, wxPanelMiscGS85"},
        // The header type (bits 6:0 of byte 0x0E) chooses the header page: a host bridge and
        // an ISA bridge have Type 0 headers, the multifunction bit does not count, and a
        // header type the pages do not know (CardBus 2, reserved 0x7F) keeps the base class.
        {0x8086, 0x3E30, 0x100, 0x06, 0x00, 0x00, false, "T0, CAP", 0x00},
        {0x8086, 0xA306, 0x1000, 0x06, 0x01, 0x00, false, "T0, CAP", 0x80},
        {0x8086, 0x3E30, 0x1000, 0x06, 0x80, 0x00, true, "T0, CAP, PCIE, AER, VC, EXT", 0x00},
        {0x8086, 0xA338, 0x1000, 0x06, 0x04, 0x00, false, "T1, CAP", 0x81},
        {0x8086, 0xA338, 0x1000, 0x06, 0x80, 0x00, false, "wxPanelPciConfigSpaceType1_1, CAP", 0x01},
        {0x8086, 0x1533, 0x1000, 0x02, 0x00, 0x00, false, "T1, CAP", 0x01},
        {0x1217, 0x7134, 0x100, 0x06, 0x07, 0x00, false, "T1, CAP", 0x02},
        {0x1217, 0x7134, 0x100, 0x06, 0x80, 0x00, false, "wxPanelPciConfigSpaceType1_1, CAP", 0x7F},
        {0x8086, 0x1533, 0x1000, 0x02, 0x00, 0x00, false, "T0, CAP", 0x02},
        {0x1C3A, 0x6A58, 0x400, 0x06, 0x04, 0x00, false, "T0, CAP", 0x00},
        {0x10B5, 0x8732, 0x1000, 0x06, 0x00, 0x00, false, "T0, CAP", 0x00},
    };
    for (const Case& c : cases) {
        DeviceRecord r = Record(c.vendor, c.device, 0, 0x060400);
        auto image = Image(c.size, c.subClass, c.byte100, c.pcie, c.baseClass, c.headerType);
        EXPECT_EQ(RegisterPageSet(r, image.data(), c.size), Expand(c.pages, c.subClass == 0x80, c.byte100 != 0xFF, false))
            << std::hex << c.vendor << ":" << c.device << " header type " << c.headerType;
    }
}

TEST(Dispatch, CapabilityWalkOfTheDefaultSetIsBounded) {
    // A list that loops on itself and one whose pointer runs to the image's last byte.
    std::vector<unsigned char> loop(0x100, 0);
    loop[0x0B] = 0x02;
    loop[0x34] = 0x40;
    loop[0x40] = 0x01;
    loop[0x41] = 0x40;
    EXPECT_EQ(DefaultPageSet(loop.data(), 0x100), Expand("T0, CAP", false, false, false));
    std::vector<unsigned char> edge(0x100, 0);
    edge[0x34] = 0xFF;
    edge[0xFF] = 0x01;
    EXPECT_EQ(DefaultPageSet(edge.data(), 0x100), Expand("T0, CAP", false, false, false));
    EXPECT_EQ(DefaultPageSet(nullptr, 0), Expand("T0, CAP", false, false, false));
}

TEST(Dispatch, EepromPagesMenusAndTypeCodes) {
    // EEPROM pages: ids, condition (U upstream port, - none, S /su6xep), pages.
    const std::vector<std::tuple<std::string, char, std::string>> pages = {
        {"6A52, 6A61, 6B52, 6B61", 'U', "wxPanelEEPROMMS61"},
        {"6A71, 6A78", 'U', "wxPanelEEPROMMS71"},
        {"7D10, 7D17, 7D19, 7D1A", 'U', "wxPanelEEPROMMX10, wxPanelEEPROMMX10_2"},
        {"4E71, 4E72, 4E73", 'U', "wxPanelEEPROMGS73, wxPanelEEPROMGS73_2"},
        {"4F71, 4F72, 4F73", 'U', "wxPanelEEPROMGS73L, wxPanelEEPROMGS73L_2"},
        {"4E80, 4E81, 4E84, 4E85, 4E86, 4F81, 8606", 'U', "wxPanelEEPROMGS85, wxPanelEEPROMGS85_2"},
        {"3A42, 3A43, 3A44, 3A46, 4E88, 4E89, 4E90, 4E92, 4E95, 4E96", 'U', "wxPanelEEPROMGS95"},
        {"5C23", '-', "wxPanelEEPROMKB23"},
        {"5C39", '-', "wxPanelEEPROMKB39"},
        {"8E83, 8E86", '-', "wxPanelEEPROMRB83, wxPanelEEPROMRB83_2"},
        {"8E84, 8E85, 8E87", '-', "wxPanelEEPROMRB84, wxPanelEEPROMRB84_2"},
        {"9C47, 9C48", '-', "wxPanelEEPROMRG47, wxPanelEEPROMRG47_2"},
        {"0E61, 0E62, 0E64, 0E68", 'S', "wxPanelEEPROMSU68"},
        {"0F82, 0F84, 0F88", '-', "wxPanelEEPROMSU88"},
    };
    // Menu rows: ids and when the second three items are on (U upstream port, S /su6xep, A always).
    const std::vector<std::pair<std::string, char>> menus = {
        {"3A42, 3A43, 3A44, 3A46, 4E71, 4E72, 4E73, 4E80, 4E81, 4E84, 4E85, 4E86, 4E88, 4E89, 4E90, 4E92, 4E95, "
         "4E96, 4F71, 4F72, 4F73, 4F81, 6A52, 6A61, 6A71, 6A78, 6B52, 6B61, 7D10, 7D17, 7D19, 7D1A",
         'U'},
        {"0E61, 0E62, 0E64, 0E68", 'S'},
        {"0F82, 0F84, 0F88, 5C23, 5C39, 8606, 8E83, 8E84, 8E85, 8E86, 8E87, 9C47, 9C48", 'A'},
    };
    const std::vector<std::pair<std::string, uint16_t>> types = {
        {"6A52, 6A61, 6A71, 6A78, 6B52, 6B61, 7D10, 7D17, 7D19, 7D1A, 7D1E, 7D1F", 0x6A61},
        {"3A43, 3A44, 3A46, 3A42", 0x3A42},
        {"4E88, 4E89, 4E90, 4E92, 4E95, 4E96", 0x4E95},
        {"9C47, 9C48", 0x9C47},
        {"4E71, 4E72, 4E73, 4F71, 4F72, 4F73", 0x4E73},
        {"4E80, 4E81, 4E84, 4E85, 4E86, 4F81", 0x4E81},
        {"0E61, 0E62, 0E64, 0E68, 0F82, 0F84, 0F88", 0x0E68},
        {"5C23", 0x5C23}, {"5C39", 0x5C39}, {"8606", 0x8606},
        {"8E83, 8E84, 8E85, 8E86, 8E87", 0x8E83},
    };

    std::vector<uint16_t> all;
    for (const auto& row : pages) for (uint16_t id : Ids(std::get<0>(row))) all.push_back(id);
    for (uint16_t extra : {0x6A58, 0x6A57, 0x1B26, 0x2D11, 0x7D1E, 0x1234, 0x5C21}) all.push_back(extra);

    // An upstream port: by the port type of a PCI Express function (5), else device 0 with
    // class 0x060400.
    for (uint16_t id : all)
        for (uint32_t device : {0u, 3u})
            for (uint32_t classCode : {0x060400u, 0x068000u})
                for (uint8_t portType : {kNoPciExpressCapability, uint8_t(5), uint8_t(6), uint8_t(0)})
                    for (bool su6x : {false, true})
                        for (bool noEP : {false, true}) {
                            DeviceRecord r = Record(0x1C3A, id, device, classCode);
                            r.ucPortType = portType;
                            bool upstream = portType == kNoPciExpressCapability
                                                    ? device == 0 && classCode == 0x060400
                                                    : portType == 5;
                            std::vector<int> expectPages;
                            for (const auto& [ids, condition, names] : pages) {
                                auto list = Ids(ids);
                                if (std::find(list.begin(), list.end(), id) == list.end()) continue;
                                bool holds =
                                    condition == '-' || (condition == 'U' && upstream) || (condition == 'S' && su6x);
                                if (holds && !noEP)
                                    for (const std::string& n : Split(names)) expectPages.push_back(NumberOf(n));
                            }
                            EXPECT_EQ(EepromPageSet(r, noEP, su6x), expectPages)
                                << std::hex << id << " device " << device << " class " << classCode << " port type "
                                << int(portType);

                            // A function without an EEPROM page gets no EEPROM command.
                            EepromMenuState expectMenu;
                            for (const auto& [ids, rule] : menus) {
                                auto list = Ids(ids);
                                if (noEP || expectPages.empty() || std::find(list.begin(), list.end(), id) == list.end())
                                    continue;
                                expectMenu.loadFile = expectMenu.saveFile = expectMenu.read = true;
                                bool second = rule == 'A' || (rule == 'U' && upstream) || (rule == 'S' && su6x);
                                expectMenu.loadDefault = expectMenu.clear = expectMenu.program = second;
                            }
                            EXPECT_TRUE(EepromMenuStates(r, noEP, su6x) == expectMenu)
                                << std::hex << id << " device " << device << " class " << classCode << " port type "
                                << int(portType);
                        }

    for (uint16_t id : all) {
        uint16_t expectType = 0;
        for (const auto& [ids, type] : types) {
            auto list = Ids(ids);
            if (std::find(list.begin(), list.end(), id) != list.end()) expectType = type;
        }
        bool gen3 = true;
        EXPECT_EQ(EepromTypeOf(id, &gen3), expectType) << std::hex << id;
        EXPECT_EQ(gen3, id == 0x3A43 || id == 0x3A44 || id == 0x3A46) << std::hex << id;
    }

    // Another vendor's function of a listed id: no EEPROM pages, every item off.
    DeviceRecord other = Record(0x8086, 0x4E95, 0, 0x060400);
    EXPECT_TRUE(EepromPageSet(other, false, true).empty());
    EXPECT_TRUE(EepromMenuStates(other, false, true) == EepromMenuState{});
}

TEST(Dispatch, UpstreamPortByPortTypeElseByDeviceNumber) {
    // What the scan recorded of a function, whether it is an upstream port, whether its EEPROM
    // is read when it is selected (a GS95 switch, type 0x4E95, or an RG-47 bridge, 0x9C47),
    // and whether the "device 0" condition (the GS73 family's refresh) holds.
    const uint8_t kNone = kNoPciExpressCapability;
    struct Case {
        uint32_t device, classCode;
        uint8_t portType;
        bool upstream, reads, device0;
    } cases[] = {
        // Without a PCI Express capability: device 0 and class 0x060400.
        {0, 0x060400, kNone, true, true, true},
        {3, 0x060400, kNone, false, false, false},
        {0, 0x068000, kNone, false, false, true},
        // With one, its port type alone: a downstream port at device 0 is not an upstream port
        // (nor is a root port), an upstream port at another device is one.
        {0, 0x060400, 0x5, true, true, true},
        {4, 0x060400, 0x5, true, true, false},
        {0, 0x060400, 0x6, false, false, true},
        {0, 0x060400, 0x4, false, false, true},
        {0, 0x068000, 0x0, false, false, true},
        // A bridge to PCI is no upstream port, and its EEPROM is read at selection.
        {0, 0x060400, 0x7, false, true, true},
    };
    for (const Case& c : cases) {
        DeviceRecord r = Record(0x1C3A, 0x4E95, c.device, c.classCode);
        r.ucPortType = c.portType;
        std::string what = "device " + std::to_string(c.device) + " class " + std::to_string(c.classCode) +
                           " port type " + std::to_string(c.portType);
        EXPECT_EQ(IsUpstreamPort(r), c.upstream) << what;
        EXPECT_EQ(EepromConditionHolds(EepromCondition::UpstreamPort, r, false), c.upstream) << what;
        EXPECT_EQ(EepromConditionHolds(EepromCondition::Device0, r, false), c.device0) << what;
        EXPECT_EQ(ReadsEepromAtSelection(r, 0x4E95, false), c.reads) << what;
        r.usDeviceId = 0x9C48;
        EXPECT_EQ(ReadsEepromAtSelection(r, 0x9C47, false), c.reads) << what;
        // The RB-83 family, and the UART under /su6xep, are read wherever they are.
        EXPECT_TRUE(ReadsEepromAtSelection(r, 0x8E83, false)) << what;
        EXPECT_TRUE(ReadsEepromAtSelection(r, 0x0E68, true)) << what;
    }
    // A record as the scan starts it has no PCI Express capability.
    EXPECT_EQ(DeviceRecord().ucPortType, kNoPciExpressCapability);
}

TEST(Dispatch, EepromCommandFamilies) {
    // family ids, refresh condition, "Program" condition, type for an id of the family when
    // the condition holds and when it fails (0 = nothing programmed).
    struct Row {
        std::string ids;
        char refresh, program;
        uint16_t typeHolds, typeFails;
        std::string page1, page2;
    } rows[] = {
        {"6A52, 6A61, 6B52, 6B61", '0', 'U', 0x6A61, 0x6A61, "wxPanelEEPROMMS61", ""},
        {"6A71, 6A78", '0', 'U', 0x6A61, 0x6A61, "wxPanelEEPROMMS71", ""},
        {"3A44, 3A42, 3A43, 3A46", 'U', 'U', 0x3A42, 0, "wxPanelEEPROMGS95", ""},
        {"4E92, 4E95, 4E90, 4E89, 4E96, 4E88", 'U', 'U', 0x4E95, 0, "wxPanelEEPROMGS95", ""},
        {"9C47, 9C48", '-', '-', 0x8E83, 0x8E83, "wxPanelEEPROMRG47", "wxPanelEEPROMRG47_2"},
        {"4E71, 4E72, 4E73", '0', 'U', 0x4E73, 0, "wxPanelEEPROMGS73", "wxPanelEEPROMGS73_2"},
        {"4F71, 4F72, 4F73", '0', 'U', 0x4E73, 0, "wxPanelEEPROMGS73L", "wxPanelEEPROMGS73L_2"},
        {"4E84, 4E85, 4E80, 4E81, 4E86, 4F81", '0', 'U', 0x4E81, 0, "wxPanelEEPROMGS85", "wxPanelEEPROMGS85_2"},
        {"8606", '0', 'U', 0x8606, 0, "wxPanelEEPROMGS85", "wxPanelEEPROMGS85_2"},
        {"7D19, 7D10, 7D17, 7D1A", 'U', 'U', 0x6A61, 0, "wxPanelEEPROMMX10", "wxPanelEEPROMMX10_2"},
        {"0E61, 0E62, 0E64, 0E68", 'S', 'S', 0x0E68, 0, "wxPanelEEPROMSU68", ""},
        {"0F82, 0F84, 0F88", '-', '-', 0x0E68, 0x0E68, "wxPanelEEPROMSU88", ""},
        {"5C23", '-', '-', 0x5C23, 0x5C23, "wxPanelEEPROMKB23", ""},
        {"5C39", '-', '-', 0x5C39, 0x5C39, "wxPanelEEPROMKB39", ""},
        {"8E83, 8E86", '-', '-', 0x8E83, 0x8E83, "wxPanelEEPROMRB83", "wxPanelEEPROMRB83_2"},
        {"8E84, 8E85, 8E87", '-', '-', 0x8E83, 0x8E83, "wxPanelEEPROMRB84", "wxPanelEEPROMRB84_2"},
    };
    auto condition = [](char c) {
        switch (c) {
            case '0': return EepromCondition::Device0;
            case 'U': return EepromCondition::UpstreamPort;
            case 'S': return EepromCondition::Su6xEP;
            default: return EepromCondition::None;
        }
    };
    for (const Row& row : rows)
        for (uint16_t id : Ids(row.ids)) {
            const EepromFamily* family = EepromFamilyOf(id);
            ASSERT_NE(family, nullptr) << std::hex << id;
            EXPECT_EQ(family->refresh, condition(row.refresh)) << std::hex << id;
            EXPECT_EQ(family->program, condition(row.program)) << std::hex << id;
            EXPECT_EQ(family->page1, NumberOf(row.page1)) << std::hex << id;
            EXPECT_EQ(family->page2, row.page2.empty() ? 0 : NumberOf(row.page2)) << std::hex << id;
            DeviceRecord upstream = Record(0x1C3A, id, 0, 0x060400);
            DeviceRecord other = Record(0x1C3A, id, 2, 0x060400);
            EXPECT_EQ(ProgramTypeOf(*family, upstream, true), row.typeHolds) << std::hex << id;
            if (row.program == 'U') {
                EXPECT_EQ(ProgramTypeOf(*family, other, true), row.typeFails) << std::hex << id;
            }
            if (row.program == 'S') {
                EXPECT_EQ(ProgramTypeOf(*family, upstream, false), row.typeFails) << std::hex << id;
            }
        }
    for (uint16_t id : {0x6A58, 0x7D1E, 0x2D11, 0x1B26, 0x5C21, 0x1234}) EXPECT_EQ(EepromFamilyOf(id), nullptr) << id;
    EXPECT_EQ(DefaultContentDeviceId(0x8E87), 0x8E85);
    EXPECT_EQ(DefaultContentDeviceId(0x8E85), 0x8E85);
    EXPECT_EQ(DefaultContentDeviceId(0x8E84), 0x8E84);
}
