/*
 * Holds four points by value and prints them in the constructor's argument order: top left, top
 * right, bottom left, bottom right.
 */
#include "com/vantrel/models/scene/Corners.h"

namespace com::vantrel::models::scene {

Corners::Corners(platform::geom::Point tl, platform::geom::Point tr, platform::geom::Point bl,
                 platform::geom::Point br)
    : tl(tl), tr(tr), bl(bl), br(br) {}

std::string Corners::toString() const {
    return "TL: " + tl.toString() + ", TR: " + tr.toString() + ", BL: " + bl.toString() +
           ", BR: " + br.toString();
}

} // namespace com::vantrel::models::scene
