#pragma once

namespace glintora {

// Registers the brain-teaser components (the frame StrengThenContent and
// one screen class per level) and the find-items ones they are built of,
// so level resources can name them. Call once at start-up.
void RegisterBrainTeaserComponents();

}  // namespace glintora
