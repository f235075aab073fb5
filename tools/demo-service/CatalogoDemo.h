#pragma once

namespace telvio::fakes {
class JellyfinFalso;
}

namespace telvio::demo {

// The pictures a demo's titles carry on top of the catalogue's: a logo with
// the title's name for most films and series (a few keep the text title, so
// both show), and a backdrop for every one that has none.
void enfeitarCatalogo(fakes::JellyfinFalso& jellyfin);

} // namespace telvio::demo
