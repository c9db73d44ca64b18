// The translation tables of the parser callbacks.
#include "routing/translate.h"

#include <map>

namespace zlvo::routing {

namespace {
using K = FrameAction::Kind;
using P = FrameAction::Param;

FrameAction Send(std::uint16_t cmd, P param = P::Zero, std::intptr_t value = 0) { return {K::Send, cmd, param, value}; }
FrameAction Post(std::uint16_t cmd, P param = P::Zero, std::intptr_t value = 0) { return {K::Post, cmd, param, value}; }
FrameAction Local(K kind) { return {kind, 0, P::Zero, 0}; }

FrameActions Lookup(const std::map<std::uint16_t, FrameActions>& table, std::uint16_t key) {
    auto it = table.find(key);
    return it == table.end() ? FrameActions{} : it->second;
}
} // namespace

FrameActions TranslateMenuPage(std::uint16_t id) {
    switch (id) {
    case 1002: return {Local(K::Beep)};
    case 1003: return {Post(2128, P::Handle)};
    case 1004: return {Post(2127, P::Handle)};
    default: return {};
    }
}

FrameActions TranslatePage(std::uint16_t pageId) {
    static const std::map<std::uint16_t, std::uint16_t> single = {
        {1001, 2258}, {1002, 3043}, {1003, 2256}, {1004, 2255}, {1005, 3057}, {1008, 3088},
        {1009, 3033}, {1010, 3000}, {1011, 3004}, {1012, 3048}, {1013, 3052}, {1014, 2220},
        {1015, 3053}, {1016, 2219}, {1018, 3066}, {1019, 3067}, {1020, 3068}, {1021, 3069},
        {1022, 3070}, {1023, 3083}, {1025, 3094}, {1026, 3095}, {1027, 2257}, {1028, 2271},
        {1030, 2259}, {1031, 3119}, {1032, 2283}, {1033, 2282}, {1034, 2287}, {1035, 3128},
        {1037, 2345}};
    if (pageId == 1000) return {Local(K::Beep)};
    if (pageId == 1024) return {Send(3169), Send(3084)};
    if (pageId >= 1038 && pageId <= 1041) return {Send(2346, P::Fixed, pageId)};
    auto it = single.find(pageId);
    return it == single.end() ? FrameActions{} : FrameActions{Send(it->second)};
}

FrameActions TranslateDialog(std::uint16_t dialogId) {
    if (dialogId == 1000) return {Local(K::Beep)};
    if (dialogId >= 1001 && dialogId <= 1006) return {Post(static_cast<std::uint16_t>(3103 + (dialogId - 1001)))};
    if (dialogId == 1007) return {Post(2300)};
    return {};
}

FrameActions TranslateStatus(std::uint16_t code) {
    static const std::map<std::uint16_t, FrameActions> table = {
        {1000, {Local(K::Beep)}},
        {1001, {Send(3168)}},
        {1003, {Send(3013)}},
        {1004, {Send(3023)}},
        {1005, {Send(3074)}}, {1055, {Send(3074)}},
        {1006, {Send(3075)}}, {1054, {Send(3075)}},
        {1007, {Local(K::Busy)}},
        {1008, {Local(K::Ready)}},
        {1009, {Send(3174)}},
        {1010, {Send(3102)}},
        {1012, {Send(1109)}},
        {1015, {Send(3076)}},
        {1016, {Post(3109)}},
        {1019, {Send(2275)}},
        {1021, {Send(3026)}},
        {1022, {Send(3027)}},
        {1023, {Send(2292), Send(3024)}},
        {1024, {Send(3025)}},
        {1025, {Send(3077)}},
        {1026, {Send(3006)}},
        {1027, {Send(3002)}},
        {1028, {Send(3005)}},
        {1029, {Send(2295), Send(3081)}},
        {1030, {Send(3036)}},
        {1031, {Send(3042)}},
        {1032, {Send(3040)}},
        {1033, {Send(3080)}},
        {1035, {Send(3085)}},
        {1036, {Send(3086)}},
        {1037, {Send(3087)}},
        {1039, {Send(3022)}},
        {1040, {Send(2292), Send(3035)}},
        {1041, {Send(3029)}},
        {1042, {Send(3039)}},
        {1043, {Send(3050)}},
        {1044, {Send(3051)}},
        {1045, {Send(3091)}},
        {1046, {Send(3093)}},
        {1047, {Send(3092)}},
        {1048, {Send(3115)}},
        {1050, {Send(2262)}},
        {1051, {Send(2263)}},
        {1052, {Send(3118)}},
        {1053, {Send(2277)}},
        {1056, {Send(2285)}},
        {1058, {Send(2284)}},
        {1059, {Send(3048)}},
        {1060, {Send(3142)}},
        {1061, {Send(3132)}},
        {1062, {Send(3133)}},
        {1063, {Send(3143)}},
        {1064, {Send(3130)}},
        {1065, {Send(3131)}},
        {1066, {Send(2350)}},
        {1067, {Local(K::SurveySent), Send(3175)}},
        {1069, {Local(K::FaceFileDone), Send(3175)}},
        {1070, {Send(3176)}},
        {1071, {Local(K::OutboxEmptied), Send(3177)}},
        {1073, {Send(3182)}},
    };
    return Lookup(table, code);
}

FrameActions TranslateData(std::uint16_t dataId, std::uint16_t index) {
    static const std::map<std::uint16_t, std::uint16_t> textTo = {
        {1001, 3079}, {1003, 3073}, {1004, 3120}, {1005, 1108}, {1007, 3072}, {1011, 3072},
        {1008, 3071}, {1009, 3046}, {1010, 2272}, {1012, 3090}, {1013, 3089}, {1014, 3030},
        {1015, 3031}, {1016, 3032}, {1017, 3003}, {1021, 3041}, {1022, 3054}, {1023, 3056},
        {1027, 3014}, {1028, 3034}, {1029, 3038}, {1030, 3047}, {1031, 3045}, {1032, 3049},
        {1033, 3055}, {1034, 3058}, {1036, 3064}, {1037, 3078}, {1054, 3078}, {1039, 3111},
        {1040, 3113}, {1041, 2291}, {1042, 3114}, {1043, 2298}, {1050, 2273}, {1052, 2278},
        {1053, 2279}, {1056, 2286}, {1062, 2294}, {1063, 2293},
        {1064, 2299}, {1066, 2299}, {1065, 2297}, {1067, 2296}, {1069, 3136}, {1071, 2304},
        {1072, 3144}, {1075, 2334}, {1076, 2342}, {1077, 2348}, {1078, 2349}, {1083, 2358}};
    auto ranged = [index](std::uint16_t lo, std::uint16_t hi, std::uint16_t firstCmd) -> FrameActions {
        if (index < lo || index > hi) return {};
        return {Send(static_cast<std::uint16_t>(firstCmd + (index - lo)), P::Text)};
    };
    switch (dataId) {
    case 1000: return {Local(K::DebugTitle)};
    case 1026: return {Local(K::DebugData)};
    case 1038: return {Local(K::Beep)};
    case 1020: return ranged(0, 5, 3007);
    case 1035:
        if (index == 6) return {Send(3065, P::Text)};
        return ranged(1, 5, 3059);
    case 1068:
        if (index == 1) return {Send(3134, P::Text)};
        if (index == 2) return {Send(3135, P::Text)};
        return {};
    case 1070: return ranged(0, 4, 3137);
    case 1079: return ranged(0, 4, 2351);
    case 1080: return ranged(0, 4, 3162);
    case 1051: return {Local(K::DownloadBlocks)};
    case 1084: return {Local(K::OutboxMailSent)};
    case 1055: return {Send(kGridEntryMessage, P::IndexText)};
    case 1059: return {Send(3125, P::Index)};
    case 1060: return {Send(2356, P::Index), Send(2288, P::Text)};
    case 1058: return {Send(3123, P::PointerValue)};
    case 1061: return {Send(2289, P::PointerValue)};
    case 1073: return {Post(2340, P::Text)};
    case 1082: return {Send(3181, P::Index)};
    default: break;
    }
    if (dataId >= 1044 && dataId <= 1049)
        return {Send(static_cast<std::uint16_t>(2264 + (dataId - 1044)), P::Text)};
    auto it = textTo.find(dataId);
    return it == textTo.end() ? FrameActions{} : FrameActions{Send(it->second, P::Text)};
}

} // namespace zlvo::routing
