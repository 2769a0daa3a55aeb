#pragma once
// What the sales screen shows around the item being entered, as rules without a screen: the
// product's picture, the operator's message line, the buy-also suggestions, the unit-price
// field, and the small questions other parts ask the screen (item type names, the Minas Gerais
// footer line, discounts on the items, recently memorised totalizers).
#include "common/valor.h"
#include "data/records/layouts_produtos.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class ListaItens;

// The picture beside the item fields. The screen keeps the file shown now and the default
// picture once found; each product entered says which file to show.
class FotoProduto {
public:
    enum class Acao {
        Nada,      // leave the picture as it is
        Ocultar,   // hide the picture control
        Carregar,  // load arquivo and show it (then carregada or falhou)
        Mostrar,   // the file is already shown: only make the control visible
    };
    struct Escolha {
        Acao acao = Acao::Nada;
        QString arquivo;
    };

    // codigoBarras above 0: the product's picture; 0 or less: the default picture.
    Escolha ExibaFotoProduto(const QString& pastaImagens, int64_t codigoBarras);
    void carregada(const QString& arquivo) { atual_ = arquivo; }
    QString atual() const { return atual_; }
    QString padrao() const { return padrao_; }

private:
    QString atual_, padrao_;
};

// The picture of a suggested product: its barcode digits, then 14 digits with zeros, ".BMP"
// before ".JPG"; empty when none exists.
QString ArquivoFotoSugestao(const QString& pastaImagens, int64_t codigoBarras);

// The message line: two blanks before the text, left-aligned in yellow; an empty text shows the
// line's own caption centred in white.
struct LinhaMensagem {
    QString texto;
    bool aEsquerda = false;
    bool amarela = false;
};
extern const char* const LegendaLinhaMensagem;
LinhaMensagem MostreMensagemUsuario(const QString& texto);

// The buy-also panel's two vagas. An empty slot has indice 0.
struct SugestaoCompra {
    int32_t indice = 0;       // the product's record index (kept in the description's hint)
    QString descricao;
    QString valor;            // "R$ " + price with thousands dots and two decimals
    QString codigoBarras;     // plain digits (kept in the value's hint)
    QString foto;             // picture file; empty: none
};
struct SugestoesCompra {
    bool pedidas = false;      // the product names at least one suggestion
    SugestaoCompra vagas[2];
    bool algumaAchada() const { return vagas[0].indice > 0 || vagas[1].indice > 0; }
};
// The products suggested with produto, read by their back-office codes.
SugestoesCompra ExibaCompreTambem(const RegProduto& produto, const QString& pastaImagens);

// The unit-price field: 2 decimals for a product ("Tipo"), 3 for a fueling ("Bico").
int DecimaisPreco(const QString& tipoBico);
// The text left in the field on exit; false (text unchanged) when the price is not above 0.
bool VendaFinalExit(QString& texto, int decimais);
inline constexpr const char* MensagemPrecoInvalido = "Preço de venda inválido!";
// The item total for a quantity and price text; empty when not above 0.
QString VendaFinalChange(const QString& quantidade, const QString& preco, int decimais);

// "produtos", "combustíveis", "serviços"; empty for other types.
QString ReturnNomeTipoItem(int16_t tipo);
// The footer line of a station of Minas Gerais; empty elsewhere.
QString ReturnTextoMinasLegal(const QString& uf, const QString& cnpj, const QDate& hoje, Valor totalDocumento);
// Some item row (cancelled ones too) carries a discount or surcharge.
bool ExisteDescontoAcrescimoItem(const ListaItens& lista);
// The totalizers memorised at the pump panel (DIGITADO.ENC in the temporary folder) belong to
// the open shift and were written within 15 minutes today. A file of an earlier day, or older
// than that, is deleted; one of another shift stays.
bool EncerrantesDigitadosRecentes(const QString& pastaTemp, int32_t chaveCaixa, const QDateTime& agora);
