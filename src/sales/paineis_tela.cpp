// The unit-price field and the small helpers of the screen around the item.
#include "sales/tela_vendas.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "sales/paineis_item.h"

void TelaVendas::VendaFinalExit() {
    QString preco = texto(CampoVenda::VendaFinal);
    if (!::VendaFinalExit(preco, DecimaisPreco(TipoBico_))) {
        TfrmMyTimerDialog::MostreInformacao(QString::fromUtf8(MensagemPrecoInvalido));
        return;
    }
    definaTexto(CampoVenda::VendaFinal, preco);
}

void TelaVendas::VendaFinalKeyPress(QChar& tecla) {
    if (tecla == u'\r') {
        tecla = QChar();
        SelecioneProximoCampo();
        return;
    }
    if ((tecla == u'V' || tecla == u'v') && campo(CampoVenda::VendedorITEM).visivel) {
        tecla = QChar();
        focalize(CampoVenda::VendedorITEM);
        selecione(CampoVenda::VendedorITEM);
        return;
    }
    // A price: digits and one decimal comma, no sign.
    if (!tecla.isDigit() && tecla != u',' && tecla != u'\b') tecla = QChar();
    if (tecla == u',' && texto(CampoVenda::VendaFinal).contains(u',') && !campo(CampoVenda::VendaFinal).selecionado)
        tecla = QChar();
}

void TelaVendas::VendaFinalChange() {
    definaTexto(CampoVenda::Total, ::VendaFinalChange(texto(CampoVenda::Qde), texto(CampoVenda::VendaFinal),
                                                      DecimaisPreco(TipoBico_)));
}

void TelaVendas::SelecioneProximoCampo() {
    static const CampoVenda ordem[] = {CampoVenda::Cod, CampoVenda::Desc, CampoVenda::VendaFinal, CampoVenda::Qde,
                                       CampoVenda::Total, CampoVenda::VendedorITEM};
    constexpr int n = int(std::size(ordem));
    int atual = -1;
    for (int i = 0; i < n; ++i)
        if (ordem[i] == foco_) atual = i;
    for (int passo = 1; passo <= n; ++passo) {
        const CampoVenda c = ordem[(atual + passo + n) % n];
        const EdicaoVenda& e = campo(c);
        if (e.habilitado && e.visivel && !e.somenteLeitura) {
            focalize(c);
            return;
        }
    }
}

bool TelaVendas::ExisteDescontoAcrescimoItem() const { return ::ExisteDescontoAcrescimoItem(lista_); }
