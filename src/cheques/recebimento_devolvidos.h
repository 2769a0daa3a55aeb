#pragma once
// "Pagamento de cheques devolvidos": a customer pays back, in another payment form, a cheque of
// his that the returned-cheque base lists. The receipt is one row of RECEBIMENTO_CHEQUES_DEVOLVIDOS
// in the local database against the shift the screen was opened for; the shift's closing exports
// it to the back office.
//
// One returned cheque is paid once, whichever till takes it and however often a receipt is tried
// again: before the row is written the till takes the cheque's flag in the server database (held
// for good, under its machine name), and the local table refuses a second row of one cheque by
// its unique index. A till that crashed between the two finds its own flag and the row, or its
// own flag and no row, and carries on; another till finds the flag taken and stops.
#include "common/valor.h"
#include "coupon/cheques_devolvidos_recebidos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// WC6169039.PEMU of the share folder: its first line starting with "T" offers the receipt.
bool RecebimentoChequesDevolvidosHabilitado();

// The lines of the receipt for a printer of that many columns (names and descriptions given).
struct DadosComprovanteDevolvido {
    QString turno, responsavel, titular, formaPg;
};
QStringList LinhasComprovanteDevolvido(const RecebimentoChequeDevolvido& r, const DadosComprovanteDevolvido& d,
                                       int largura);

// One row of the list of the customer's returned cheques.
struct LinhaChequeDevolvido {
    int32_t registro = 0;  // the record number of CHEQUES.DAT
    int32_t banco = 0, agencia = 0, numero = 0;
    int64_t conta = 0;
    QString dataDevolucao, placa;
    int32_t alinea = 0;
    Valor valor;
    bool recebido = false;  // shown in red
    QStringList colunas() const;
};

struct ServicosRecebimentoDevolvidos {
    std::function<int(const LinhaChequeDevolvido&, RecebimentoAnterior&)> consulteRecebido;
    // The cheque's flag among the tills: true when this till holds it (now or from before);
    // otherwise dono names the holder, empty when the server could not be asked.
    std::function<bool(const QString& chave, QString& dono)> reserve;
    std::function<void(const QString& chave)> libere;
    std::function<GravacaoRecebimento(RecebimentoChequeDevolvido&)> grave;
    std::function<void(const RecebimentoChequeDevolvido&)> imprima;
};
// The station's: the local database, the server's flags and the management report.
ServicosRecebimentoDevolvidos ServicosRecebimentoDevolvidosPadrao();

class RecebimentoChequesDevolvidos {
public:
    explicit RecebimentoChequesDevolvidos(int32_t turno,
                                          ServicosRecebimentoDevolvidos servicos = ServicosRecebimentoDevolvidosPadrao());

    // --- The customer's cheques -----------------------------------------------------------------
    QString cpfCnpj;
    QString rotulo() const { return rotulo_; }  // "CPF", "CNPJ" or "CPF/CNPJ"
    void digiteCpfCnpj(const QString& texto);
    // Leaving the document: true when cheques were listed (the grid takes the focus).
    bool saiaCpfCnpj();
    const QList<LinhaChequeDevolvido>& cheques() const { return cheques_; }
    QString nomeCliente() const { return nome_; }
    QString rodape() const { return rodape_; }
    bool receberHabilitado() const { return receberHabilitado_; }
    int selecionada = -1;

    // --- Receiving ------------------------------------------------------------------------------
    // "F4 - Receber": opens the panel for the selected cheque; false with the reason shown.
    bool Receba();
    bool painelAberto() const { return painel_; }
    QString tituloPainel() const { return tituloPainel_; }
    QString valorPainel() const;
    QString codOperador, senha, formaPg;
    QString operadorNome() const { return operadorNome_; }
    QString formaDescricao() const { return formaDescricao_; }
    bool saiaOperador();
    bool saiaForma();
    enum class Confirmacao { Recebido, Recusado, NaoConfirmado, Falhou };
    // "F4 - Confirmar".
    Confirmacao Confirme();
    // "ESC - Retornar" of the panel.
    void FechePainel();

    // The access check: the 40th option of the profile grants the receipt.
    static bool AcessoPermitido(int32_t indiceFuncionario, bool registrarLog);

private:
    bool jaRecebido(const LinhaChequeDevolvido& c, bool mensagem);
    void listeCheques(Valor documento);

    ServicosRecebimentoDevolvidos s_;
    int32_t turno_;
    QString rotulo_ = QStringLiteral("CPF/CNPJ");
    QList<LinhaChequeDevolvido> cheques_;
    QString nome_, rodape_ = QStringLiteral("Nenhum cheque encontrado.");
    bool receberHabilitado_ = false, painel_ = false, confirmando_ = false;
    int linhaPainel_ = -1;
    QString tituloPainel_, operadorNome_, formaDescricao_;
    int32_t operadorIndice_ = 0, operadorPemu_ = 0, formaPemu_ = 0;
};

// The screen for the shift; its modal result.
int ExibaRecebimentoChequesDevolvidos(int32_t turno);
