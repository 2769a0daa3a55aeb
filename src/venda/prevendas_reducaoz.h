#pragma once
// The Z's pass over the cancelled pre-sale accounts that still carry a value: each one's items
// entered in a sale on the sales screen, the sale closed in cash and cancelled at once, so the
// printer records both before (or right after) the day closes.
class TelaVendas;

// True when every such account went through (or there was none, or no pre-sale control); false
// when one failed, after its message.
bool EmitaCuponsFichasFechadas(TelaVendas& tela);
