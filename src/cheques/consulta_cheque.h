#pragma once
// "Consulta de cheque": the cheque consulted through the back office (request PDV-HCHEQUE on the
// COMM channel) before it is taken. The screen gathers the cheque (from the reader), the issuer,
// an optional bearer, the payment form and the seller who asks (with his password); the back
// office's answer gives the issuer's history, the consultation number and the verdict, which the
// station's own limits may still refuse. An approved consultation leaves the 15-field record of
// the cheque entry (its number as the transaction code).
//
// With the sale's amount (from the cheque entry), the operator may first give the number of a
// consultation made before the sale; the seller who made it then types his password again.
#include "common/valor.h"

#include <QString>

#include <cstdint>
#include <functional>

struct ChequeLido;
struct ConsultaChequeArmazenada;
struct HistoricoCheque;

// The back office's general option OP75 (WC6169779.PEMU of the share, else of the data folder):
// the advanced control of cheque receipt.
bool LeiaOpcaoControleAvancadoCheques();

struct ServicosConsultaCheque {
    // The request to the back office; false when it failed (the failure shown there).
    std::function<bool(const QString& corpo, HistoricoCheque& historico)> consulteHistorico;
    std::function<bool(int64_t numero, Valor valorVenda, ConsultaChequeArmazenada& consulta)> retorneConsulta;
    std::function<bool(ChequeLido& cheque)> leitora;
    // The cheques of the document taken after the back office's last imported shift.
    std::function<Valor(int32_t ultimoCaixa, int& quantidade, Valor documento)> someChequesLocais;
    // A manager's login: the employee's back-office code, 0 when none.
    std::function<int32_t(const QString& titulo)> loginGerente;
    // The issuer's history as answered and judged, with the station's open cheques.
    std::function<void(const HistoricoCheque& historico, bool controleAvancado, const QString& abertoNoPDV)>
        exibaHistorico;
};

// What the caller gives: the issuer as known (document number, name, plate, address), the
// customer's record index (0 none), and, for a cheque of a sale, its amount, payment form and
// deposit day (0: from the form's days).
struct AberturaConsultaCheque {
    Valor cpfcnpj;
    QString nome, placa, endereco;
    int32_t indiceCliente = 0;
    Valor valor;
    int32_t formaPagamento = 0;
    int32_t dataDeposito = 0;
};

class ConsultaCheque {
public:
    ConsultaCheque(const AberturaConsultaCheque& abertura, bool controleAvancado, ServicosConsultaCheque servicos = {});

    // The screen's fields.
    QString cmc7, banco, agencia, conta, cheque, c3, valor, formaPg;
    QString emissorCPFCNPJ, emissorNome, placa, telefone, endereco;
    QString portadorCPFCNPJ, portadorNome, portadorCodigoID;
    QString codVendedor, vendedorNome, senha;
    int32_t emissorCodPemu = 0, portadorCodPemu = 0;
    int32_t formaPgIndice = 0, formaPgCodPemu = 0, dataDeposito = 0;
    int32_t vendedorIndice = 0, vendedorCodPemu = 0;
    int32_t indiceCliente() const { return indiceCliente_; }

    // What the screen shows.
    bool painelCodigoConsulta() const { return painelCodigo_; }
    bool dadosHabilitados() const { return dadosHabilitados_; }
    bool valorSomenteLeitura() const { return valorDaVenda_; }
    bool formaSomenteLeitura() const { return formaFixa_; }
    bool portadorSomenteLeitura() const { return portadorFixo_; }
    bool registroHabilitado() const { return registroHabilitado_; }
    bool restrito() const { return restrito_; }  // the top panel in maroon
    const QString& restricoes() const { return restricoes_; }
    bool botaoGerenteVisivel() const { return botaoGerente_; }
    QString textoDataDeposito() const;

    // The number of a consultation made before the sale (ENTER in its field): 0 goes on to a new
    // consultation; 1 the stored one was loaded (the seller types his password); -1 the screen
    // closes.
    int informeCodigoConsulta(int64_t numero);
    // Entering the CMC-7 field: the reader fills the cheque's numbers; false when cancelled.
    bool leiaCMC7();
    void saiaEmissor();
    void saiaPortador();
    // The form typed as its identification code; false with the reason shown.
    bool saiaFormaPagamento();
    bool saiaVendedor();
    // The seller's password: true when it matches; after the third wrong one fecharComMenosUm().
    bool confiraSenha();
    bool fecharComMenosUm() const { return tentativas_ >= 3; }

    // F4: 0 the screen stays; above 0 the consultation number (approved); -1 refused.
    int registre();
    // F10, while its button shows.
    void autorizacaoGerente();

    // The request body and the 15-field result record.
    QString corpoRequisicao() const;
    const QString& resultado() const { return resultado_; }

private:
    void definaForma(int32_t indice, bool fixa);
    void definaDataDeposito(int32_t prazo);
    bool julgue(HistoricoCheque& h);

    ServicosConsultaCheque servicos_;
    bool controleAvancado_;
    Valor valorVenda_;
    int32_t indiceCliente_ = 0;
    bool valorDaVenda_ = false, novaConsulta_ = true, painelCodigo_ = false, dadosHabilitados_ = true;
    bool formaFixa_ = false, portadorFixo_ = false, registroHabilitado_ = true, restrito_ = false;
    bool botaoGerente_ = false;
    QString restricoes_;
    int tentativas_ = 0;
    int32_t gerenteAutorizador_ = 0;
    QString senhaConferida_;
    QString resultado_;
};

// The cheque of a sale through the consultation: the consultation number (above 0) with the
// 15-field record in resultado; an amount of 0 or less is refused without a screen (0).
int32_t ConsulteComValorObrigatorio(const AberturaConsultaCheque& abertura, QString& resultado);

// The consultation on its own (no sale): the screen empty; the consultation number, or -1.
int32_t ConsulteChequeLivre();

// The cheques of the document (issuer or bearer) taken by the station's tills after that shift,
// from the sales' payment lines in the server database.
Valor SomeChequesLocais(int32_t ultimoCaixa, int& quantidade, Valor documento);
