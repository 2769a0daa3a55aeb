#pragma once
// The till's side of a sale on the road: the test NFC-e its builder gives and the operator who
// answers its questions.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/operador.h"
#include "dfe/fila/dfe_estacao.h"
#include "support/dfe_documento_teste.h"

#include <QStringList>

#include <functional>

namespace EstradaTeste {

// The station's document builder for the test NFC-e: the number 999999999 and the provisional
// key, which the request turns into the spooler's placeholders.
class GeradorVendaEstrada final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe& p, QString& xml, QString& chave, QString&) override {
        DFeTeste::NFCe n;
        n.numero = 999999999;
        n.tipoEmissao = p.tpEmis == 9 ? 9 : 1;
        xml = n.xml();
        chave = n.chaveCalculada();
        return true;
    }
};

// The operator at the till: asks the server again when asked, stays on-line (or goes off-line
// when offered), and reads every other box; each box noted.
class OperadorVendaEstrada final : public Operador {
public:
    OperadorVendaEstrada() { instaleOperador(this); }
    ~OperadorVendaEstrada() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& pedido) override {
        caixas << pedido.titulo + QStringLiteral(": ") + pedido.texto;
        RespostaOperador r;
        r.codigo = mrOk;
        return r;
    }
    int exibaModal(QDialog& dialogo, const QString& nome) override {
        if (nome != TfrmMyTimerDialog::NomeForma) return mrCancel;
        auto& caixa = static_cast<TfrmMyTimerDialog&>(dialogo);
        const QString titulo = caixa.logica().titulo(), mensagem = caixa.logica().mensagem();
        caixas << titulo + QStringLiteral(": ") + mensagem;
        if (aoPerguntar) aoPerguntar();
        if (mensagem.contains(QLatin1String("Deseja repetir"))) return mrYes;
        if (mensagem.contains(QLatin1String("Deseja ativar a contingência"))) return aceitaContingencia ? mrYes : mrNo;
        return mrOk;
    }
    QStringList caixas;
    std::function<void()> aoPerguntar;  // run at each box, before its answer
    bool aceitaContingencia = false;
};

}  // namespace EstradaTeste
