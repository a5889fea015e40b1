#include "app/dispatch.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "pagekit/capwalk.h"

namespace {

// Stand-ins in the register page rows for pages that depend on the image.
constexpr int kHeaderByClass = -1;  // T1, or its non-transparent variant when the sub-class is 0x80
constexpr int kExtendedGroup = -2;  // AER, VC, EXT when the image has a byte 0x100 that is not 0xFF
constexpr int kNtPages = -3;        // LTT Entry and NT Misc when the sub-class is 0x80

bool Contains(const std::vector<uint16_t>& ids, uint16_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

struct RegisterRule {
    std::vector<uint16_t> deviceIds;
    std::vector<int> pages;
};

const std::vector<RegisterRule>& RegisterRules() {
    static const std::vector<RegisterRule> rules = {
        {{0x1B26}, {kPageType1, kPageCapabilities, kPageMiscXB26}},
        {{0x5C21, 0x5C23}, {kPageType1, kPageCapabilities, kPageMiscKB2X}},
        {{0x5C35, 0x5C37, 0x5C39, 0x5C53}, {kPageType1, kPageCapabilities, kPageMiscKB3X}},
        {{0x6A52, 0x6A57, 0x6A59, 0x6A61, 0x6A65, 0x6A67, 0x6A71, 0x6A78, 0x6B52, 0x6B61, 0x7D10, 0x7D17, 0x7D19, 0x7D1A},
         {kHeaderByClass, kPageCapabilities, kPagePciExpress, kPageAer, kPageVc, kPageExtended, kPageMiscMS61}},
        {{0x7D1E, 0x7D1F}, {kPageType0, kPageCapabilities, kPagePciExpress, kPageMiscUSB}},
        {{0x2D12, 0x2D13}, {kPageType0, kPageCapabilities, kPagePciExpress}},
        {{0x2D11, 0x8E83, 0x8E84, 0x8E85, 0x8E86, 0x8E87},
         {kPageType1, kPageCapabilities, kPagePciExpress, kExtendedGroup, kPageMiscRB83}},
        {{0x9C47, 0x9C48}, {kPageType1, kPageCapabilities, kPagePciExpress, kExtendedGroup, kPageMiscRG47}},
        {{0x4E71, 0x4E72, 0x4E73},
         {kHeaderByClass, kPageCapabilities, kPagePciExpress, kPageAer, kPageVc, kPageExtended, kPageMiscGS73}},
        {{0x4F71, 0x4F72, 0x4F73},
         {kHeaderByClass, kPageCapabilities, kPagePciExpress, kPageAer, kPageVc, kPageExtended, kPageMiscGS73L}},
        {{0x4E80, 0x4E81, 0x4E84, 0x4E85, 0x4E86, 0x4F81, 0x8606},
         {kHeaderByClass, kPageCapabilities, kPagePciExpress, kPageAer, kPageVc, kPageExtended, kPageMiscGS85}},
        {{0x3A42, 0x3A43, 0x3A44, 0x3A46, 0x4E88, 0x4E89, 0x4E90, 0x4E92, 0x4E95, 0x4E96},
         {kHeaderByClass, kPageCapabilities, kPagePciExpress, kPageAer, kPageVc, kPageExtended, kPageMiscGS95,
          kPageMiscGS95_2, kNtPages}},
        {{0x0E61, 0x0E62, 0x0E64, 0x0E68},
         {kPageType0, kPageCapabilities, kPagePciExpress, kPageAer, kPageExtended, kPageMiscSU68}},
        {{0x0F82, 0x0F84, 0x0F88}, {kPageType0}},
    };
    return rules;
}

enum class EepromPageCondition { None, UpstreamPort, Su6xEP };

struct EepromPageRule {
    std::vector<uint16_t> deviceIds;
    EepromPageCondition condition;
    std::vector<int> pages;
};

const std::vector<EepromPageRule>& EepromPageRules() {
    using C = EepromPageCondition;
    static const std::vector<EepromPageRule> rules = {
        {{0x6A52, 0x6A61, 0x6B52, 0x6B61}, C::UpstreamPort, {kPageEepromMS61}},
        {{0x6A71, 0x6A78}, C::UpstreamPort, {kPageEepromMS71}},
        {{0x7D10, 0x7D17, 0x7D19, 0x7D1A}, C::UpstreamPort, {kPageEepromMX10, kPageEepromMX10_2}},
        {{0x4E71, 0x4E72, 0x4E73}, C::UpstreamPort, {kPageEepromGS73, kPageEepromGS73_2}},
        {{0x4F71, 0x4F72, 0x4F73}, C::UpstreamPort, {kPageEepromGS73L, kPageEepromGS73L_2}},
        {{0x4E80, 0x4E81, 0x4E84, 0x4E85, 0x4E86, 0x4F81, 0x8606}, C::UpstreamPort, {kPageEepromGS85, kPageEepromGS85_2}},
        {{0x3A42, 0x3A43, 0x3A44, 0x3A46, 0x4E88, 0x4E89, 0x4E90, 0x4E92, 0x4E95, 0x4E96}, C::UpstreamPort, {kPageEepromGS95}},
        {{0x5C23}, C::None, {kPageEepromKB23}},
        {{0x5C39}, C::None, {kPageEepromKB39}},
        {{0x8E83, 0x8E86}, C::None, {kPageEepromRB83, kPageEepromRB83_2}},
        {{0x8E84, 0x8E85, 0x8E87}, C::None, {kPageEepromRB84, kPageEepromRB84_2}},
        {{0x9C47, 0x9C48}, C::None, {kPageEepromRG47, kPageEepromRG47_2}},
        {{0x0E61, 0x0E62, 0x0E64, 0x0E68}, C::Su6xEP, {kPageEepromSU68}},
        {{0x0F82, 0x0F84, 0x0F88}, C::None, {kPageEepromSU88}},
    };
    return rules;
}

// The EEPROM menu: which ids switch which items, and when the second three are on. The
// switches' "Program" programs at the upstream port only, and their EEPROM pages show there.
enum class MenuRule { UpstreamPort, Su6xEP, Always };

struct MenuRow {
    std::vector<uint16_t> deviceIds;
    MenuRule rule;
};

const std::vector<MenuRow>& MenuRows() {
    static const std::vector<MenuRow> rows = {
        {{0x3A42, 0x3A43, 0x3A44, 0x3A46, 0x4E71, 0x4E72, 0x4E73, 0x4E80, 0x4E81, 0x4E84, 0x4E85,
          0x4E86, 0x4E88, 0x4E89, 0x4E90, 0x4E92, 0x4E95, 0x4E96, 0x4F71, 0x4F72, 0x4F73, 0x4F81,
          0x6A52, 0x6A61, 0x6A71, 0x6A78, 0x6B52, 0x6B61, 0x7D10, 0x7D17, 0x7D19, 0x7D1A},
         MenuRule::UpstreamPort},
        {{0x0E61, 0x0E62, 0x0E64, 0x0E68}, MenuRule::Su6xEP},
        {{0x0F82, 0x0F84, 0x0F88, 0x5C23, 0x5C39, 0x8606, 0x8E83, 0x8E84, 0x8E85, 0x8E86, 0x8E87, 0x9C47, 0x9C48},
         MenuRule::Always},
    };
    return rows;
}

struct TypeRow {
    std::vector<uint16_t> deviceIds;
    uint16_t type;
    bool setsNewGen3;
};

const std::vector<TypeRow>& TypeRows() {
    static const std::vector<TypeRow> rows = {
        {{0x6A52, 0x6A61, 0x6A71, 0x6A78, 0x6B52, 0x6B61, 0x7D10, 0x7D17, 0x7D19, 0x7D1A, 0x7D1E, 0x7D1F}, 0x6A61, false},
        {{0x3A43, 0x3A44, 0x3A46}, 0x3A42, true},
        {{0x3A42}, 0x3A42, false},
        {{0x4E88, 0x4E89, 0x4E90, 0x4E92, 0x4E95, 0x4E96}, 0x4E95, false},
        {{0x9C47, 0x9C48}, 0x9C47, false},
        {{0x4E71, 0x4E72, 0x4E73, 0x4F71, 0x4F72, 0x4F73}, 0x4E73, false},
        {{0x4E80, 0x4E81, 0x4E84, 0x4E85, 0x4E86, 0x4F81}, 0x4E81, false},
        {{0x0E61, 0x0E62, 0x0E64, 0x0E68, 0x0F82, 0x0F84, 0x0F88}, 0x0E68, false},
        {{0x5C23}, 0x5C23, false},
        {{0x5C39}, 0x5C39, false},
        {{0x8606}, 0x8606, false},
        {{0x8E83, 0x8E84, 0x8E85, 0x8E86, 0x8E87}, 0x8E83, false},
    };
    return rows;
}

const std::vector<EepromFamily>& Families() {
    using C = EepromCondition;
    static const std::vector<EepromFamily> families = {
        {"MS61", {0x6A52, 0x6A61, 0x6B52, 0x6B61}, kPageEepromMS61, 0, C::Device0, C::UpstreamPort, true, false},
        {"MS71", {0x6A71, 0x6A78}, kPageEepromMS71, 0, C::Device0, C::UpstreamPort, true, false},
        {"GS95", {0x3A44, 0x4E92, 0x4E95, 0x3A42, 0x4E90, 0x3A43, 0x3A46, 0x4E89, 0x4E96, 0x4E88}, kPageEepromGS95, 0,
         C::UpstreamPort, C::UpstreamPort, false, true},
        {"RG47", {0x9C47, 0x9C48}, kPageEepromRG47, kPageEepromRG47_2, C::None, C::None, false, false},
        {"GS73", {0x4E71, 0x4E72, 0x4E73}, kPageEepromGS73, kPageEepromGS73_2, C::Device0, C::UpstreamPort, false, false},
        {"GS73L", {0x4F71, 0x4F72, 0x4F73}, kPageEepromGS73L, kPageEepromGS73L_2, C::Device0, C::UpstreamPort, false,
         false},
        {"GS85", {0x4E84, 0x4E85, 0x4E80, 0x4E81, 0x4E86, 0x8606, 0x4F81}, kPageEepromGS85, kPageEepromGS85_2,
         C::Device0, C::UpstreamPort, false, false},
        {"MX10", {0x7D19, 0x7D10, 0x7D17, 0x7D1A}, kPageEepromMX10, kPageEepromMX10_2, C::UpstreamPort, C::UpstreamPort,
         false, false},
        {"SU68", {0x0E61, 0x0E62, 0x0E64, 0x0E68}, kPageEepromSU68, 0, C::Su6xEP, C::Su6xEP, false, false},
        {"SU88", {0x0F82, 0x0F84, 0x0F88}, kPageEepromSU88, 0, C::None, C::None, false, false},
        {"KB23", {0x5C23}, kPageEepromKB23, 0, C::None, C::None, false, false},
        {"KB39", {0x5C39}, kPageEepromKB39, 0, C::None, C::None, false, false},
        {"RB83", {0x8E83, 0x8E86}, kPageEepromRB83, kPageEepromRB83_2, C::None, C::None, false, false},
        {"RB84", {0x8E84, 0x8E85, 0x8E87}, kPageEepromRB84, kPageEepromRB84_2, C::None, C::None, false, false},
    };
    return families;
}

// The type code "Program" uses for a family whose condition holds.
uint16_t FamilyType(const EepromFamily& family, uint16_t deviceId) {
    std::string_view name = family.name;
    if (name == "MS61" || name == "MS71" || name == "MX10") return 0x6A61;
    if (name == "GS95")
        return (deviceId == 0x3A44 || deviceId == 0x3A42 || deviceId == 0x3A43 || deviceId == 0x3A46) ? 0x3A42 : 0x4E95;
    if (name == "GS73" || name == "GS73L") return 0x4E73;
    if (name == "GS85") return deviceId == 0x8606 ? 0x8606 : 0x4E81;
    if (name == "SU68" || name == "SU88") return 0x0E68;
    if (name == "KB23") return 0x5C23;
    if (name == "KB39") return 0x5C39;
    return 0x8E83;  // RG47, RB83, RB84
}

bool HasExtendedPages(const unsigned char* image, int size) { return image && size > 0x100 && image[0x100] != 0xFF; }

bool SubClassIsOther(const unsigned char* image, int size) { return image && size > 0x0A && image[0x0A] == 0x80; }

// Adds `page`, or what a stand-in stands for in this image; with `every`, whatever it stands
// for in any image.
void Expand(std::vector<int>& out, int page, const unsigned char* image, int size, bool forRefresh,
            bool every = false) {
    switch (page) {
        case kHeaderByClass:
            if (every) out.insert(out.end(), {kPageType1, kPageType1_1});
            else out.push_back(SubClassIsOther(image, size) ? kPageType1_1 : kPageType1);
            break;
        case kExtendedGroup:
            if (every || HasExtendedPages(image, size)) out.insert(out.end(), {kPageAer, kPageVc, kPageExtended});
            break;
        case kNtPages:
            if (every || SubClassIsOther(image, size)) {
                if (forRefresh) out.insert(out.end(), {kPageMiscGS95NT1, kPageMiscGS95NT2});
                else out.insert(out.end(), {kPageMiscGS95NT2, kPageMiscGS95NT1});
            }
            break;
        default:
            out.push_back(page);
    }
}

// The header page of the default set. The header type (byte 0x0E, bits 6:0) says how
// bytes 0x10 to 0x3F are laid out: a bridge-class function with a Type 0 header (a host
// bridge, an ISA or LPC bridge) has Base Address Registers there, not bus numbers and
// windows, so it gets the Type 0 page. A header type the pages do not know (a CardBus
// bridge, a reserved value) keeps the choice by base class.
int DefaultHeaderPage(const unsigned char* image, int size) {
    int headerType = image && size > 0x0E ? image[0x0E] & 0x7F : -1;
    if (headerType == 0) return kPageType0;
    if (headerType == 1) return kHeaderByClass;
    bool bridge = image && size > 0x0B && image[0x0B] == 0x06;
    return bridge ? kHeaderByClass : kPageType0;
}

}  // namespace

bool IsUpstreamPort(const DeviceRecord& record) {
    // A PCI Express function says what it is; a switch's downstream port can be device 0 of
    // its bus as well.
    if (record.ucPortType != kNoPciExpressCapability) return record.ucPortType == kPortTypeUpstream;
    return record.ulDevice == 0 && record.ulClassCode == 0x060400;
}

uint16_t EepromTypeOf(uint16_t deviceId, bool* setsNewGen3) {
    if (setsNewGen3) *setsNewGen3 = false;
    for (const TypeRow& row : TypeRows())
        if (Contains(row.deviceIds, deviceId)) {
            if (setsNewGen3) *setsNewGen3 = row.setsNewGen3;
            return row.type;
        }
    return 0;
}

bool ReadsEepromAtSelection(const DeviceRecord& record, uint16_t ulType, bool su6xEP) {
    // A bridge from PCI Express to PCI carries its EEPROM controller at its one function, at
    // the top of its chip as a switch's upstream port is.
    bool bridgeToPci = record.ucPortType == kPortTypePcieToPciBridge;
    return IsUpstreamPort(record) || bridgeToPci || (su6xEP && ulType == 0x0E68) || ulType == 0x8E83;
}

bool TakesIdentifierDispatch(const DeviceRecord& record) {
    return record.usVendorId == 0x1C3A || record.usVendorId == 0x10B5 || record.usDeviceId == 0x8606;
}

std::vector<int> DefaultPageSet(const unsigned char* image, int size) {
    std::vector<int> pages;
    Expand(pages, DefaultHeaderPage(image, size), image, size, false);
    pages.push_back(kPageCapabilities);
    if (FindClassicCapability(image, size, 0x10) >= 0) {
        pages.push_back(kPagePciExpress);
        Expand(pages, kExtendedGroup, image, size, false);
    }
    return pages;
}

namespace {

// The register pages of the record's identifier; null for a record that takes the default set.
const RegisterRule* RegisterRuleOf(const DeviceRecord& record) {
    if (TakesIdentifierDispatch(record))
        for (const RegisterRule& rule : RegisterRules())
            if (Contains(rule.deviceIds, record.usDeviceId)) return &rule;
    return nullptr;
}

}  // namespace

std::vector<int> RegisterPageSet(const DeviceRecord& record, const unsigned char* image, int size, bool forRefresh) {
    const RegisterRule* rule = RegisterRuleOf(record);
    if (!rule) return DefaultPageSet(image, size);
    std::vector<int> pages;
    for (int page : rule->pages) Expand(pages, page, image, size, forRefresh);
    return pages;
}

std::vector<int> EepromPageSet(const DeviceRecord& record, bool noEP, bool su6xEP) {
    if (noEP || !TakesIdentifierDispatch(record)) return {};
    for (const EepromPageRule& rule : EepromPageRules()) {
        if (!Contains(rule.deviceIds, record.usDeviceId)) continue;
        bool holds = rule.condition == EepromPageCondition::None ||
                     (rule.condition == EepromPageCondition::UpstreamPort && IsUpstreamPort(record)) ||
                     (rule.condition == EepromPageCondition::Su6xEP && su6xEP);
        return holds ? rule.pages : std::vector<int>{};
    }
    return {};
}

std::vector<int> PagesItMayShow(const DeviceRecord& record, bool noEP, bool su6xEP) {
    std::vector<int> pages;
    const RegisterRule* found = RegisterRuleOf(record);
    // The default set: a header page by header type and class, the capability pages.
    static const std::vector<int> kDefaultSet = {kPageType0, kHeaderByClass, kPageCapabilities, kPagePciExpress,
                                                 kExtendedGroup};
    for (int page : found ? found->pages : kDefaultSet) Expand(pages, page, nullptr, 0, false, true);
    for (int page : EepromPageSet(record, noEP, su6xEP)) pages.push_back(page);
    return pages;
}

EepromMenuState EepromMenuStates(const DeviceRecord& record, bool noEP, bool su6xEP) {
    EepromMenuState state;
    // A function that shows no EEPROM page offers no EEPROM command: the image the commands
    // would act on is not its own.
    if (noEP || !TakesIdentifierDispatch(record) || EepromPageSet(record, noEP, su6xEP).empty()) return state;
    for (const MenuRow& row : MenuRows()) {
        if (!Contains(row.deviceIds, record.usDeviceId)) continue;
        state.loadFile = state.saveFile = state.read = true;
        bool second = row.rule == MenuRule::Always || (row.rule == MenuRule::UpstreamPort && IsUpstreamPort(record)) ||
                      (row.rule == MenuRule::Su6xEP && su6xEP);
        state.loadDefault = state.clear = state.program = second;
        break;
    }
    return state;
}

const EepromFamily* EepromFamilyOf(uint16_t deviceId) {
    for (const EepromFamily& family : Families())
        if (Contains(family.deviceIds, deviceId)) return &family;
    return nullptr;
}

bool EepromConditionHolds(EepromCondition condition, const DeviceRecord& record, bool su6xEP) {
    switch (condition) {
        case EepromCondition::None: return true;
        case EepromCondition::Device0: return record.ulDevice == 0;
        case EepromCondition::UpstreamPort: return IsUpstreamPort(record);
        case EepromCondition::Su6xEP: return su6xEP;
    }
    return false;
}

uint16_t ProgramTypeOf(const EepromFamily& family, const DeviceRecord& record, bool su6xEP) {
    if (EepromConditionHolds(family.program, record, su6xEP) || family.typeWithoutCollect)
        return FamilyType(family, record.usDeviceId);
    return 0;
}

uint16_t DefaultContentDeviceId(uint16_t deviceId) { return deviceId == 0x8E87 ? 0x8E85 : deviceId; }
