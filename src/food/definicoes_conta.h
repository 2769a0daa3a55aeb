#pragma once
// The settings of the account loaded in the sale ("Definições da conta cliente selecionada")
// without a screen: its header as read when opened, the conference of the sale's items (one row
// per product code, quantities summed, cancelled items left out) and its promotions; only the
// number of people (1 to 99) and the delivery place are written, when the dialog closes.
// TfrmPV_DefinicoesContaClienteSelecionada shows it.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// An item of the sale as the conference reads it.
struct ItemConferencia {
    QString descricao;
    Valor codigo;  // the barcode
    Valor quantidade, total;
    bool cancelado = false;
};

struct LinhaConferencia {
    QString descricao, codigo, quantidade;
};

class DefinicoesConta {
public:
    DefinicoesConta(int64_t chave, const QString& identificacao) : chave_(chave), identificacao_(identificacao) {}

    // The header read; false after its message when it cannot be.
    bool Carregue();
    void MonteConferenciaConta(const QList<ItemConferencia>& itens);

    QString numero() const { return identificacao_; }       // MesaComanda_Numero
    QString tipo() const;                                   // MesaComanda_Tipo
    QString dica() const { return dica_; }                  // its hint
    QString sessao() const { return sessao_; }              // MesaComanda_Sessao
    QString abertura() const { return abertura_; }          // MesaComanda_DataHora_Abertura
    QString responsavel() const { return responsavel_; }    // MesaComanda_Responsavel
    QString cobraServico() const;                           // MesaComanda_CobraServico
    QStringList promocoes() const;
    bool localVisivel() const;

    int pessoas() const { return pessoas_; }
    void mais() { pessoas_ = qMin(99, pessoas_ + 1); }
    void menos() { pessoas_ = qMax(1, pessoas_ - 1); }
    QString local() const { return local_; }
    void digiteLocal(const QString& texto);  // digits only

    const QList<LinhaConferencia>& conferencia() const { return conferencia_; }
    QString subTotal() const { return subTotal_; }

    // btnGo: saved and closed; on failure the message and the dialog stays.
    void Salve();
    bool fechado() const { return fechado_; }
    bool habilitado() const { return !ocupado_; }

    // The two editable values written; true when exactly the account's row changed.
    static bool SalveDefinicoesConta(int64_t chave, int32_t pessoas, int32_t local);

private:
    int64_t chave_;
    QString identificacao_, dica_, sessao_, abertura_, responsavel_, local_, subTotal_;
    int pessoas_ = 1;
    QList<LinhaConferencia> conferencia_;
    bool fechado_ = false, ocupado_ = false;
};

// From the sales screen (its key and the touch top menu): the account loaded in the sale.
void EditeDefinicoesConta(int64_t chave, const QString& identificacao, const QList<ItemConferencia>& itens);
