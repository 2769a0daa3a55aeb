#pragma once
// The cheque entry of a payment line ("Relacionamento de cheques"): the issuer's data and the
// cheque's, checked against the station's own cheques (already taken, pending, credit limit),
// the returned-cheque base and the back office's blocked list, and confirmed by the operator.
// The result is the 15-field record (each field wrapped in 0xFE) the payment keeps with its line
// and the closing stores in the cheque file.
//
// A check that cannot be made (the blocked list with the server database down, the returned-cheque
// base missing or unreadable) does not let the cheque through unseen: the operator is told and a
// manager's login must authorise it, the manager recorded as the authoriser.
#include "common/valor.h"
#include "data/records/layouts_cheques.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <cstdint>
#include <functional>

struct ConfigRelacionamentoCheques {
    bool verificarChequeAutomatico = false;  // "VerificarChequeAutomatico"
    bool utilizarLeitora = false;            // "UtilizarLeitoraDeCheques"
    bool leitoraObrigatoria = false;         // "Obrigar utilizacao da leitora de cheques"
    bool pedirAutorizacaoAlemDoLimite = false;
    Valor limiteCreditoRotativo;             // 0: none
    int margemDiasDeposito = 0;              // "VariacaoMaximaDataDeposito"
    bool chequeIdade = false;                // "Cheque_Idade"
    // Only cheques consulted beforehand by the outside consultation program are taken (both on).
    bool receberApenasConsultados = false;   // "RecebimentoCheque_ReceberApenasChequesConsultados"
    bool integracaoCheckCheck = false;       // "CheckCheck_HabilitarIntegracao"
};
// From CONFIG.INI's lines; configCheques() is the copy loaded at start.
ConfigRelacionamentoCheques LeiaConfigRelacionamentoCheques(const QStringList& config);
ConfigRelacionamentoCheques& configCheques();

// What the entry needs from outside this area; each has a default that works at a till.
struct ServicosRelacionamentoCheques {
    // The blocked list: 1 listed, 0 not listed, -1 the check could not be made.
    std::function<int(Valor documento)> listaNegra;
    // A manager's login: the employee's record index, below 1 when refused.
    std::function<int(const QString& titulo)> loginGerente;
    // The issuer's own cheque limit (customer of type 2); false when none is on record.
    std::function<bool(Valor documento, Valor& limite)> limiteCliente;
    // The reader: true with the cheque's bank data; manual set when the operator chose to type.
    std::function<bool(QString& banco, QString& agencia, QString& conta, QString& numero,
                       QString& cmc7, bool& manual)> leitora;
    // The already-received cheque shown (its code).
    std::function<void(int32_t codigo)> exibaChequeJaRecebido;
};

class RelacionamentoCheques {
public:
    RelacionamentoCheques(Valor valor, const ConfigRelacionamentoCheques& config,
                          ServicosRelacionamentoCheques servicos = {});

    // The fields as the form shows them.
    QString cnpj, placa, veiculo, banco, agencia, conta, numero, telefone, nome, codigoTransacao,
        endereco, cmc7;
    Valor valor() const { return valor_; }

    // Leaving the CPF/CNPJ field: false (message shown) when it is not a valid document.
    bool saiaCNPJ();
    void saiaPlaca();
    // Leaving bank, agency, account or number: the field zero-padded, then the already-taken check.
    void saiaCamposCheque();
    // Entering the bank field with the reader in use: the cheque read fills the four fields.
    bool leiaNaLeitora();
    bool digitacaoManual() const { return manual_; }

    // The consultation code asked first when only consulted cheques are taken (its folder there).
    bool painelConsulta() const { return painelConsulta_; }
    const QString& mensagemConsulta() const { return msgErro_; }
    bool camposBloqueados() const { return bloqueados_; }
    Valor valorConsultado() const { return valorConsultado_; }
    // Leaving the code: 0 stays in the code (the reason in mensagemConsulta()); 1 the consulted
    // cheque fills the entry and locks it; -1 the consulted amount is below the sale's (told), the
    // entry closes.
    int saiaCodigoConsulta(const QString& codigo);

    // F4: every check, the operator's confirmation; true with resultado() filled.
    bool salve();
    QString resultado() const { return resultado_; }
    int32_t autorizadoPor() const { return autorizadoPor_; }

    // What the issuer lookup found, for the form's list and labels.
    const QList<RegChequePDV>& chequesEmitente() const { return chequesEmitente_; }
    int pendentes() const { return pendentes_; }
    Valor valorPendente() const { return valorPendente_; }
    Valor limiteCredito() const { return limiteCredito_; }
    bool recebimentoNaoAutorizado() const { return naoAutorizado_; }
    bool possuiChequesDevolvidos() const { return devolvidos_; }

private:
    void pesquiseEmitente(Valor documento);
    int32_t verifiqueChequeJaRecebido();
    bool valideCheque();
    bool autorizePorGerente(const QString& motivo);
    bool registreInformacoes();

    Valor valor_;
    ConfigRelacionamentoCheques config_;
    ServicosRelacionamentoCheques servicos_;
    QString ultimaChave_;
    QList<RegChequePDV> chequesEmitente_;
    int pendentes_ = 0;
    Valor valorPendente_, limiteCredito_;
    bool naoAutorizado_ = false, devolvidos_ = false, manual_ = false;
    bool verificacaoIndisponivel_ = false;  // a check could not be made: a manager must authorise
    int32_t autorizadoPor_ = 0;
    QString resultado_;
    bool painelConsulta_ = false, bloqueados_ = false;
    QString msgErro_;
    Valor valorConsultado_;
};

// The cheque of a payment line through the entry form: true with the 15-field record; false when
// refused or cancelled (resultado "99" when the operator gave the line up).
bool InformeCheques(int32_t formaPagamento, Valor valor, QString& resultado);
