#include "game/kit_names.h"

#include "platform/core/kit_core.h"
#include "platform/media/kit_text.h"

const char kGothicFaceName[] = "ＭＳ ゴシック";
const char kPopFaceName[] = "HG創英角ﾎﾟｯﾌﾟ体";

namespace {

// The faces are not installed on Linux; IPA Gothic and IPA P Gothic stand in for them, wherever the
// distribution put them.
const char* const kGothicFiles[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/ipafont/ipag.ttf",
    "/usr/share/fonts/truetype/ipafont/ipag.ttf",
};
const char* const kPopFiles[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/opentype/ipafont/ipagp.ttf",
    "/usr/share/fonts/truetype/ipafont/ipagp.ttf",
};

template <typename T, int N> constexpr int CountOf(T (&)[N]) {
    return N;
}

} // namespace

void HandGameNamesToKit() {
    SetKitProgramName("quillmarch");
    const KitFontFace faces[] = {
        {kGothicFaceName, kGothicFiles, CountOf(kGothicFiles)},
        {kPopFaceName, kPopFiles, CountOf(kPopFiles)},
    };
    SetKitFontFaces(faces, CountOf(faces));
}
