#pragma once
// What the change allocation screen ("Relacionamento do troco de cupom fiscal") does, without a
// screen: it splits the change of a stored coupon between change cheques and cash, takes the
// responsible employee, and records the split in CUPOM_TROCO with the cheques' use marks.
// TfrmVendas_Troco shows it and forwards its events here.
#include "common/valor.h"
#include "payment/troco/cheques_troco.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace TipoTroco {
inline constexpr int ChequeTroco = 1;
inline constexpr int DepositoEmConta = 2;
inline constexpr int ValeCompra = 3;
inline constexpr int Dinheiro = 999;
}  // namespace TipoTroco

// The name of a kind of change (1 to 3).
QString ReturnDescricaoTipoTroco(int tipo);

// The cash form the change is given in: the first live form of kind 1 whose description holds
// "DINH", else the registry's cash form. Its record index (-1 none) and description.
int32_t LocalizeFormaDinheiro(QString& descricao);
// The coupon needs no split: a cash line, a freight or purchase voucher line, or no change. False
// also when the coupon cannot be read, so that the screen opens and says so.
bool CupomDispensaRelacionamento(int32_t chaveCupom);
// The feature is on, the server database answers and CUPOM_TROCO holds rows of the coupon.
bool CupomPossuiRelacionamentoTroco(int32_t chaveCupom);
// The export lines of the change splits of one register, each ending with the check the shift
// export computes (verificacao, over the nine enclosed fields). False when the server database
// does not answer, the table is missing or the query fails.
bool ExporteTrocos(int32_t caixa, QStringList& linhas, const std::function<QString(const QString&)>& verificacao);

// Opens the change allocation for the coupon just stored, when the feature is on and the coupon
// needs it (form name "TfrmVendas_Troco"); the closing sequence calls it.
void AbraRelacionamentoTroco(int32_t chaveCupom);

struct LinhaTroco {
    QString descricao, detalhes;
    Valor valor;
    int tipo = 0;           // TipoTroco
    int32_t auxiliar = 0;   // cash: the form's back-office code; cheque: its record index
    QString deposito;       // DD/MM/YYYY, cheques only
};

// The coupon as the screen's header shows it.
struct CupomTroco {
    bool carregado = false;
    int32_t chave = 0, caixa = 0;
    QString numero, dataMovimento, dataEmissao, horaEmissao;
    QString cliente, rotuloDocumento = QStringLiteral("CPF/CNPJ:"), documento = QStringLiteral("-"), placa, odometro;
    QStringList formas, valores, vencimentos;
    Valor total, recebido, troco;
};

class RelacionamentoTroco {
public:
    static constexpr int PrazoMaximoDias = 90;

    explicit RelacionamentoTroco(int32_t chaveCupom);

    // Reads the coupon; its messages when it cannot be split.
    void CarregueCupom();
    const CupomTroco& cupom() const { return cupom_; }
    const QList<LinhaTroco>& linhas() const { return linhas_; }
    Valor TrocoRestante() const { return restante_; }

    // Operator section.
    void digiteOperador(const QString& codigo);
    void OperadorExit();
    void digiteSenha(const QString& senha) { senha_ = senha.left(8); }
    QString codigoOperador() const { return codigoOperador_; }
    QString nomeOperador() const { return nomeOperador_; }

    // A new cheque line (INSERT); false, after its message, when no change is left.
    bool Insira();
    bool editando() const { return editando_; }
    // The cheque number typed in the line's description: the cheque panel opens and the free
    // cheques of that number are searched; false after the search's message.
    bool LocalizeCheque(int32_t numero);
    const QList<ChequeTrocoLivre>& candidatos() const { return candidatos_; }
    // Enter on a row of the cheque list.
    bool EscolhaCheque(int linha);
    bool valorEditavel() const { return selecionado_ && selecionado_->valor.bruto() <= 0; }
    QString valorCheque() const { return valorCheque_; }
    void digiteValorCheque(const QString& texto);
    QString deposito() const { return deposito_; }
    QString diaSemanaDeposito() const;
    void digiteDeposito(const QString& data);
    // F4 in the cheque panel: the cheque becomes a line of the split; false after its message.
    bool RegistreCheque();
    // ESC in the cheque panel or the line editor: the line being entered is dropped.
    void CanceleEdicao();
    // DELETE on a line other than the cash one.
    bool Apague(int linha);

    // F4: the split recorded. False keeps the screen open (the message was shown): a refused
    // responsible, a cheque another till took meanwhile, or a database that does not answer.
    bool Registre();
    // ESC with nothing being entered: only after a failed registration, so the operator is
    // never locked in by a server that does not come back.
    bool Saia();
    bool fechado() const { return fechado_; }
    QString resultado() const { return resultado_; }

private:
    enum class Gravacao { Gravado, SemConexao, ChequeUsado, Falhou };
    bool ValideResponsavel();
    Gravacao GraveRelacionamentoTroco();
    void recalculeDinheiro();
    QList<int32_t> chequesDaDivisao() const;

    CupomTroco cupom_;
    QList<LinhaTroco> linhas_;
    Valor restante_;
    int32_t formaDinheiroPemu_ = 0;
    QString codigoOperador_, nomeOperador_, senha_, operadorAnterior_;
    int32_t responsavelIndice_ = 0, responsavelPemu_ = 0;
    bool editando_ = false;
    QList<ChequeTrocoLivre> candidatos_;
    std::optional<ChequeTrocoLivre> selecionado_;
    QString valorCheque_, deposito_;
    int32_t numeroCheque_ = 0;
    bool falhou_ = false, fechado_ = false;
    QString resultado_;
};
