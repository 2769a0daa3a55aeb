#pragma once
// Agreement cards (convênio): a customer voucher of a member of an agreement is paid with the
// agreement's card and an authorisation code. The dialog "Informação da transação" recalls and
// keeps the member's data (W6169163_<agreement>.DAT of the PDV folder, by card number) and gives
// the transaction as a text of nine fields wrapped in 0xFE: card, authorisation, agreement name,
// member name, CPF/CNPJ digits, identity, due day number, amount as shown, agreement code. The
// closing stores the sale's transactions under its coupon (W6169163.DAT) and prints the member's
// debt acknowledgement.
#include "common/valor.h"
#include "data/records/layout.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct LayoutAssociadoConvenio {
    static constexpr int Tamanho = 136;
    static constexpr CampoRegistro Campos[] = {
        {"CARTAO", 0, campo::Moeda},  // the card number's digits as the value
        {"RG", 8, campo::Texto(12)},
        {"CONVENIO", 21, campo::Texto(45)},
        {"NOME", 67, campo::Texto(45)},
        {"RESERVADO1", 113, campo::Bytes(3)},
        {"CPFCNPJ", 116, campo::Moeda},
        {"RESERVADO2", 124, campo::Bytes(12)},
    };
};
using RegAssociadoConvenio = Registro<LayoutAssociadoConvenio>;

struct LayoutTransacaoConvenio {
    static constexpr int Tamanho = 160;
    static constexpr CampoRegistro Campos[] = {
        {"CUPOM", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"RESERVADO1", 5, campo::Bytes(3)},
        {"CONVENIO_COD", 8, campo::Int32},
        {"CARTAO", 12, campo::Moeda},
        {"CONVENIO", 20, campo::Texto(45)},
        {"NOME", 66, campo::Texto(45)},
        {"CPFCNPJ", 112, campo::Moeda},
        {"RG", 120, campo::Texto(12)},
        {"RESERVADO2", 133, campo::Bytes(3)},
        {"VENCIMENTO", 136, campo::Int32},
        {"VALOR", 140, campo::Moeda},
        {"AUTORIZACAO", 148, campo::Texto(8)},
        {"RESERVADO3", 157, campo::Bytes(3)},
    };
};
using RegTransacaoConvenio = Registro<LayoutTransacaoConvenio>;

QString ArquivoAssociadosConvenio(int32_t convenio);
QString ArquivoTransacoesConvenio();

// The dialog without a screen.
class InformacaoCartaoConvenio {
public:
    InformacaoCartaoConvenio(int32_t convenio, int32_t vencimento, Valor valor);

    // The fields as typed (digits only where the dialog takes only digits).
    QString cartao, autorizacao, convenioNome, associado, documento, identidade;

    // Enter in the card number after a change: the member of that card fills the fields.
    void CartaoEnter();
    // F4 "F4 - Registrar": the checks, the member kept, the text given.
    void Registrar();
    // Esc "ESC - Cancelar".
    void Cancelar() { fechada_ = true; }

    QString valor() const;
    QString rotuloDocumento() const;
    bool fechada() const { return fechada_; }
    bool confirmada() const { return confirmada_; }
    const QString& texto() const { return texto_; }

private:
    int32_t convenio_, vencimento_;
    Valor valor_;
    bool fechada_ = false, confirmada_ = false;
    QString texto_;
};

// The dialog for the payment screen (agreement, amount, out text); false when cancelled. Agreement
// 0: false at once.
bool ExecuteCartaoConvenio(int32_t convenio, int32_t vencimento, Valor valor, QString& texto);

// The sale's transactions stored under its coupon; false after the message at the first write
// that failed (earlier ones stay).
bool GraveConvenioCupom(int32_t cupom, const QStringList& textos);
// The debt acknowledgement of a transaction for a printer of largura columns; false for an empty
// text.
bool LinhasComprovanteConvenio(const QString& texto, QStringList& linhas, int largura);

// The agreement table of the back office (CONVENIOS.PEMU in the share folder, read in place at
// every import, never moved): customer back-office codes and their agreement numbers, as two
// parallel lists.
struct TabelaConvenios {
    QStringList clientes, numeros;
};
TabelaConvenios& tabelaConvenios();

// The table a file's lines give: each a customer code and an agreement number separated by 0xFE.
// Numbers not above 0, and a customer given again (the first number holds), are left out and
// counted. A line that is not two numbers is skipped, or, when rigorosa (a data update, which
// must take the back office's table whole or not at all), refuses the table, naming the line.
struct ConveniosLidos {
    bool aceitos = false;
    QString motivo;  // why it was refused
    int descartadas = 0;
    TabelaConvenios tabela;
};
ConveniosLidos InterpreteConvenios(const QStringList& linhas, bool rigorosa);

// The start-up's table: the share copy when it is whole (a file cut in its last line is not
// read), else the copy the last data update kept in the data folder. No file, no table; false then.
bool ImporteConvenios();
// The agreement number of an identified customer (back-office code); 0 when none.
int32_t ConvenioDoCliente(int32_t codigoPemu);
