#pragma once
// The electronic document of the last coupon cancelled from the till (sales screen, documents
// list, open registers list): held to its age, justified on the cancellation dialog (which fills
// itself in an automatic cancellation), its cancellation asked of the spooler with that reason,
// then the justification's receipt printed after the document's. A document that was not
// cancelled leaves no justification behind. True when its cancellation was registered.
#include <cstdint>

bool CanceleDocumentoEletronicoJustificado(int32_t cupom, bool automatico);
