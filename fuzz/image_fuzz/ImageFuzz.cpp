// Reads arbitrary bytes as a journal's icon download, through the decoding the widgets draw it
// with (ui::Image::fromData). Besides never crashing:
// - bytes that decode make a picture whose own size is positive and within the limits on pictures
//   from outside;
// - drawn stretched into a small square, the picture stays inside it;
// - bytes that do not decode make no image, which the widgets show as no icon.

#include "fuzz/support/FuzzFailure.hpp"
#include "platform/kits/ui/Image.hpp"
#include "platform/kits/ui/LayoutEngine.hpp"
#include "platform/kits/ui/Node.hpp"
#include "platform/kits/ui/PictureLimits.hpp"
#include "platform/kits/ui/Renderer.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

std::string_view input;

void check(bool holds, std::string_view what) {
    if (!holds) {
        fuzzsupport::fail("image_fuzz", what, input);
    }
}

// The square the picture is drawn in, and the margin around it that must stay clear.
constexpr int side = 32;
constexpr int margin = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(bytes), size);
    const auto image = ui::Image::fromData(std::vector<std::uint8_t>(bytes, bytes + size));
    if (!image) {
        return 0;
    }
    // Not resizable, an image takes its own size whatever it is offered.
    ui::LayoutEngine engine;
    const auto tree = engine.layout(image->view(), {1, 1});
    const auto pictures = tree.all<ui::node::Image>();
    check(pictures.size() == 1, "an image is not laid out as one picture");
    const ui::Size own = pictures.front()->frame.size;
    check(ui::PictureLimits::admit(own.width, own.height), "a picture is empty or larger than the limits");

    const auto drawn = ui::Renderer::render(image->resizable().view().frame(side, side).padding(margin),
                                            {side + 2 * margin, side + 2 * margin});
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const bool inside = x >= margin && y >= margin && x < margin + side && y < margin + side;
            check(inside || drawn.pixel(x, y).alpha == 0, "a picture draws outside its square");
        }
    }
    return 0;
}
