#pragma once
// The value exchange ("Troca de Valores") of an open cash register, without a screen: values
// received in some payment forms given back in others, both totals equal, the employee in charge
// with his password. Stored in the server database in one transaction (TROCA_VALORES_* rows),
// change cheques given marked used, purchase vouchers given issued at the back office, and a
// receipt printed. TfrmTroca_Valores shows it.
//
// Each exchange is stored once: registration runs at most once per screen (a second F4 while the
// vouchers are being issued does nothing) and the screen closes after it whatever the outcome.
#include "cash/movimentos/opcoes_troca_valores.h"
#include "common/valor.h"
#include "payment/troco/cheques_troco.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct FormaTrocaValores {
    int32_t indice = 0, codigo = 0, codigoPemu = 0;
    int tipo = 0;
    QString descricao;
};

struct LinhaTrocaValores {
    FormaTrocaValores forma;
    QString detalhes;
    Valor valor;
    int seq = 0;
    // A received cheque's record (fields in 0xFE), the pending voucher line of the vouchers given
    // or the change cheque's "1, index, deposit date" record.
    QString dados;
    int32_t chequeTroco = 0;  // record index of the change cheque given; 0 none
    QString deposito;         // its deposit date, DD/MM/YYYY
};

class TrocaValores {
public:
    TrocaValores(int32_t caixa, int32_t cliente, OpcoesTrocaValores opcoes);

    // The cheque entry for a received cheque (default: the cheque relation form) and the
    // vouchers' description in the issue screen (its pending line, empty when given up); the
    // screen and the tests replace them.
    std::function<bool(int32_t forma, Valor valor, QString& cheque)> informeCheque;
    std::function<QString(int32_t caixa)> descrevaVales;

    // The forms allowed on each side, in the order of FORMASPG.DAT.
    QList<FormaTrocaValores> formasRecebimento() const { return formasRecebimento_; }
    QList<FormaTrocaValores> formasTroco() const { return formasTroco_; }

    // --- The employee in charge ---
    // Leaving the code field: an empty or unknown code opens the pick list.
    void ResponsavelExit(const QString& codigo);
    void Senha(const QString& senha) { senha_ = senha; }
    QString codigoResponsavel() const { return codigoResponsavel_; }
    QString nomeResponsavel() const { return nomeResponsavel_; }

    // --- Lines. `linha` is the line being edited again, -1 for a new one. ---
    // The form typed on a line of each side; false (with its message when there is one) when it
    // may not be used there.
    bool FormaRecebida(const QString& codigo, FormaTrocaValores& forma) const;
    bool FormaTroco(const QString& codigo, FormaTrocaValores& forma) const;
    // The value confirmed: the line checked, a cheque's data asked, then written.
    bool ConfirmeRecebido(const FormaTrocaValores& forma, const QString& detalhes, const QString& valor, int linha = -1);
    // A purchase-voucher form asks the vouchers' description; a change-cheque form takes the
    // cheque of the relation panel (SalveChequeTroco).
    bool ConfirmeTroco(const FormaTrocaValores& forma, const QString& detalhes, const QString& valor, int linha = -1);

    // --- The change-cheque relation panel ---
    // The free cheques of that number not already in this exchange (the search's message when none).
    QList<ChequeTrocoLivre> LocalizeChequesTroco(int32_t numero);
    bool EscolhaChequeTroco(const ChequeTrocoLivre& cheque);
    // The next working day, proposed as the deposit date.
    static QString DepositoProposto();
    // F4 of the panel: the checks, then the change line of the cheque.
    bool SalveChequeTroco(const FormaTrocaValores& forma, const QString& valor, const QString& deposito, int linha = -1);
    bool chequeEscolhido() const { return cheque_.indice > 0; }
    bool valorChequeFixo() const { return cheque_.valor > Valor(); }

    // Del on a line: asked, then removed.
    bool ExcluaLinha(bool troco, int linha);

    const QList<LinhaTrocaValores>& recebidos() const { return recebidos_; }
    const QList<LinhaTrocaValores>& trocos() const { return trocos_; }
    Valor totalRecebidos() const;
    Valor totalTroco() const;

    // Esc: refused, with its message, while a line is listed.
    bool PodeFechar() const;
    // "F4 - Registrar relacionamento do troco": the totals, the employee, then the storing and
    // the receipt. The screen closes once the exchange is stored; an attempt that stored nothing
    // (no server database, a failed write, a voucher refused) keeps the lines for another try.
    bool Registre();
    bool registrando() const { return registrando_; }
    bool fechada() const { return fechada_; }
    bool gravada() const { return gravada_; }
    int32_t id() const { return id_; }

    // The receipt's lines at a width.
    QStringList LinhasComprovante(int largura) const;

private:
    bool ConfiraResponsavel();
    bool VerifiqueAcesso();
    bool RegistreTroca();
    // The committed exchange taken out again (its vouchers could not be issued); false when it
    // could not be.
    bool desfacaTrocaGravada();
    bool atualizeOrigemVale(int32_t seq, int32_t idVale);
    bool duplicada(const QList<LinhaTrocaValores>& lista, int32_t codigo, int linha) const;
    // A chosen form not yet on the other lines of that side; the operator is told otherwise.
    bool formaAceita(const QList<LinhaTrocaValores>& lista, const FormaTrocaValores& forma, int linha,
                     const char* lado) const;
    void escreva(QList<LinhaTrocaValores>& lista, LinhaTrocaValores l, int linha);

    int32_t caixa_, cliente_;
    OpcoesTrocaValores opcoes_;
    QList<FormaTrocaValores> formasRecebimento_, formasTroco_;
    QString codigoResponsavel_, nomeResponsavel_, senha_;
    int32_t indiceResponsavel_ = 0, pemuResponsavel_ = 0;
    QList<LinhaTrocaValores> recebidos_, trocos_;
    ChequeTrocoLivre cheque_;
    bool registrando_ = false, fechada_ = false, gravada_ = false;
    bool registroParcial_ = false;  // committed, its vouchers not all issued: the screen closes
    int32_t id_ = 0;
    QString dataMovimento_, horaMovimento_;
};
