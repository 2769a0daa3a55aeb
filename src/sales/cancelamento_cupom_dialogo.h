#pragma once
// The justification of a cancelled document: who cancelled it, why and for which customer. A
// cancelled coupon is first noted as pending for this machine (CUPOM_CANCELADO_PEN); the dialog
// then asks its justification, writes the CUPOM_CANCELADO row and prints the receipt that goes
// with the retained document. A pending entry stays until its row exists, so an interrupted
// justification is asked again. The rules without a screen; frmvendas_cancelamentocupom.h shows
// them.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The back office's cancellation options (WC616965.PEMU).
struct OpcoesCancelamento {
    bool ImprimirComprovante = true;
    QString SenhaEspecial;  // empty: none
};
OpcoesCancelamento CarregueOpcoesCancelamento();

// The reasons offered (WC616965_MOT.PEMU, else the six usual ones), sorted.
QStringList CarregueMotivosCancelamento();

// The cancelled document as the dialog shows it.
struct DocumentoCancelado {
    int32_t cupom = 0;  // CUPOM_MAIN key
    int32_t caixa = 0;  // its shift
    int32_t numero = 0;
    Valor valor;
    QString clienteNome, cpfCnpj;
    // A comanda's cancellation instead: the open tab's key, its identification and the total as
    // the tab screen shows it. Confirming cancels the tab; no coupon row is written.
    bool comanda = false;
    int64_t ficha = 0;
    QString identificacao, valorTexto;
    // A wallet order refunded at the bank instead: its cart. Confirming logs the justification and
    // prints its receipt; no coupon row is written.
    bool carteira = false;
    int32_t carrinho = 0;
};

class CancelamentoCupom {
public:
    enum class Campo { CodVendedor, Senha, Motivo, Obs, NomeCliente, CpfCnpj, SenhaEspecial };
    // autorizado: back-office code of an employee who already authorised the cancellation (or
    // -1); he arrives identified and needs no password. digitoTecla (0 to 9) picks the confirm
    // key F2 to F11.
    CancelamentoCupom(const DocumentoCancelado& documento, int32_t autorizado, const OpcoesCancelamento& opcoes,
                      const QStringList& motivos, int digitoTecla);

    void digiteCodVendedor(const QString& texto);
    void CodVendedorExit();
    void digiteSenha(const QString& texto) { senha_ = texto.toUpper().left(15); }
    void escolhaMotivo(int indice);
    void digiteObs(const QString& texto) { obs_ = texto.toUpper().left(160); }
    void digiteNomeCliente(const QString& texto);
    void digiteCpfCnpj(const QString& texto);
    void CpfCnpjExit();
    void digiteSenhaEspecial(const QString& texto) { senhaEspecial_ = texto.toUpper().left(20); }
    void focalize(Campo campo) { foco_ = campo; }

    // The confirm key (btnOkClick): validated, the special password asked once, the row
    // written and the receipt built. Ignored while the special-password panel is up.
    void Ok();
    // Ok of the special-password panel.
    void SenhaEspecialOk();
    // Esc: hides the special-password panel, leaves through btnSair from the code field when
    // that is offered, otherwise back to the code field.
    void Esc();
    // btnSair (electronic-document modes): closed without a justification; the entry stays
    // pending and is asked again.
    void Sair();

    // An automatic cancellation: shown, the dialog fills itself once (the view's timer, 50 ms
    // later) with the shift's responsible employee (his identification code), or the seller and
    // reason the sale's tab recorded, the first reason otherwise, and confirms without a password.
    void programeAutomatico(int32_t codigoResponsavel) {
        timerAutomatico_ = true;
        responsavel_ = codigoResponsavel;
    }
    bool timerCancelamentoAutomatico() const { return timerAutomatico_; }
    void Timer_CancelamentoAutomaticoTimer();
    bool automatico() const { return automatico_; }

    int teclaConfirmacao() const { return tecla_; }  // n of Fn
    QString textoBtnOk() const;
    bool sairVisivel() const { return sairVisivel_; }
    bool painelSenhaVisivel() const { return painelSenha_; }

    QString lblNumeroCF() const;
    QString lblValorCF() const;
    QString CodVendedor() const { return codVendedor_; }
    QString NomeFuncionario() const { return nomeFuncionario_; }
    QString Senha() const { return senha_; }
    const QStringList& motivos() const { return motivos_; }
    int motivo() const { return motivo_; }
    QString Obs() const { return obs_; }
    QString NomeCliente() const { return nomeCliente_; }
    QString CpfCnpj() const { return cpfCnpj_; }
    QString lblCpfCnpj() const { return lblCpfCnpj_; }
    bool clienteSomenteLeitura() const { return nomeFixo_; }
    bool cpfCnpjSomenteLeitura() const { return cpfFixo_; }
    QString SenhaEspecial() const { return senhaEspecial_; }
    Campo foco() const { return foco_; }
    // The rules moved the focus (a failed check, Esc, the password panel): the view follows once.
    bool focoPedido() const { return focoPedido_; }
    void focoAtendido() { focoPedido_ = false; }
    bool fechado() const { return fechado_; }
    bool confirmado() const { return confirmado_; }
    bool comanda() const { return documento_.comanda; }
    bool carteira() const { return documento_.carteira; }
    // A sale cancelled before any fiscal document was issued for it (an electronic-document sale
    // the recovery cancelled): nothing to retain, no number to name.
    bool semDocumento() const { return !documento_.comanda && !documento_.carteira && documento_.numero <= 0; }
    // The header's text: the document's number, the comanda's identification, or that the sale
    // had no document.
    QString titulo() const;
    // The notice under the fields.
    QStringList avisos() const;
    // The receipt's lines, when it is printed.
    const QStringList& comprovante() const { return comprovante_; }

private:
    bool identifique(int32_t indice, bool mostrar);
    void limpeFuncionario();
    void ConfirmeEstornoCarteira(const QString& motivo);
    bool ValideDadosCancelamento();
    void falhe(Campo campo) {
        foco_ = campo;
        focoPedido_ = true;
    }

    DocumentoCancelado documento_;
    OpcoesCancelamento opcoes_;
    QStringList motivos_, comprovante_;
    int motivo_ = 0, tecla_ = 2;
    QString codVendedor_, nomeFuncionario_, senha_, obs_, nomeCliente_, cpfCnpj_, senhaEspecial_;
    QString lblCpfCnpj_ = QStringLiteral("CPF/CNPJ do cliente :");
    int32_t funcCod_ = 0, funcIndice_ = 0, autorizado_ = 0;
    Campo foco_ = Campo::CodVendedor;
    bool nomeFixo_ = false, cpfFixo_ = false, sairVisivel_ = false, painelSenha_ = false;
    bool focoPedido_ = true;
    bool senhaEspecialConfirmada_ = false, ocupado_ = false, fechado_ = false, confirmado_ = false;
    bool timerAutomatico_ = false, automatico_ = false;
    int32_t responsavel_ = 0;
};

// The justification receipt, w columns wide.
QStringList MonteComprovanteCancelamento(int largura, bool modoDFe, int32_t numero, Valor valor,
                                          const QString& motivo, const QString& obs, const QString& clienteNome,
                                          const QString& cpfCnpj, const QString& operador,
                                          const QString& nomeFantasia);

// The receipt of a wallet refund's justification, w columns wide.
QStringList MonteComprovanteEstornoCarteira(int largura, bool modoDFe, int32_t carrinho, Valor valor,
                                            const QString& motivo, const QString& obs, const QString& clienteNome,
                                            const QString& cpfCnpj, const QString& operador,
                                            const QString& nomeFantasia);
// The justification of a wallet order refunded from the sales screen (operator: back-office code
// of an employee already identified, or -1). False only when the screen closed unconfirmed.
bool JustifiqueCancelamentoPedido(int32_t operador, int32_t carrinho);

// The pending entries of this machine.
// Notes the coupon as pending; with processarAgora, the pending entries are justified at once
// (the result is then theirs; automatico: each dialog fills and confirms itself). False when the
// note could not be written.
bool RegistreCancelamentoPendente(int32_t cupom, int32_t autorizado, bool processarAgora, bool automatico = false);
// Del of the tab screen: the open tab of the identification cancelled with the manager and the
// reason the dialog takes, in the shift the sales screen sells in. The tab is held by this till
// while the dialog is up (a tab held by another is refused with its holder's name) and freed when
// it closes. True when the tab was cancelled.
bool CanceleComanda(const QString& identificacao, const QString& valor, int32_t caixa);
// Every pending entry of this machine justified in key order; false at the first one that was
// not (it and the later ones stay pending).
bool ProcesseCancelamentosPendentes(int32_t autorizado, bool automatico = false);
// The dialog for one coupon; true when confirmed. A coupon gone from CUPOM_MAIN loses its entry.
bool ExibaCancelamentoPendente(int32_t cupom, int32_t autorizado, bool automatico = false);
// The receipt lines of the last justification confirmed in an electronic-document mode, which
// the caller prints after the document's own cancellation receipt (empty when the options print
// none, or once the operator left without justifying).
QStringList& ComprovanteCancelamento();
// A cancellation that did not go through (left, or its document's cancellation refused): the
// coupon is still sold, so neither its pending entry nor its justification may stay.
void DescarteJustificativaCancelamento(int32_t cupom);
