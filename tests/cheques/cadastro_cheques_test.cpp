// Cheques received outside a sale: each check stops at its field, a confirmed cheque is stored
// under the shift, and the form is emptied for the next one whatever the answer.
#include "cheques/cadastro_cheques.h"
#include "cheques/frmcheques_cadastro.h"

#include "common/operador.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "registry/arquivos_cadastros.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

void preenchaCadastro(CadastroCheques& c) {
    c.cnpj = "111.444.777-35", c.banco = "237", c.agencia = "1234", c.conta = "1234567", c.numero = "456";
    c.valor = "150,00", c.nome = "JOSE DA SILVA", c.telefone = "3132221100", c.data = "15/04/2024";
}

QList<RegChequeRelacionado> registrados() {
    QList<RegChequeRelacionado> l;
    if (auto a = AbraCadastro(ArquivoChequesRelacionados(), RegChequeRelacionado::Tamanho))
        for (int64_t i = 0; i < a->quantidade(); ++i) {
            RegChequeRelacionado r;
            if (a->posicione(i) && a->leia(r.dados())) l << r;
        }
    return l;
}

TEST(CadastroCheques, EachCheckStopsAtItsFieldAndAConfirmedChequeIsStored) {
    EstacaoTemporaria estacao;
    OperadorRoteirizado op;
    using C = CadastroCheques::Campo;
    const struct { const char* caso; std::function<void(CadastroCheques&)> mude; C campo; const char* mensagem; } casos[] = {
        {"document", [](CadastroCheques& c) { c.cnpj = "11144477736"; }, C::CNPJ,
         "CPF/CNPJ Inválido! Certifique-se que digitou-o corretamente."},
        {"bank", [](CadastroCheques& c) { c.banco = "2A7"; }, C::Banco, "Entre com o código do banco do cheque!"},
        {"agency", [](CadastroCheques& c) { c.agencia.clear(); }, C::Agencia,
         "Entre com o número da agência bancária do cheque!"},
        {"account", [](CadastroCheques& c) { c.conta = "12X"; }, C::Conta, "Entre com o número da conta corrente do cheque!"},
        {"number", [](CadastroCheques& c) { c.numero.clear(); }, C::Numero, "Entre com o número do cheque!"},
        {"value", [](CadastroCheques& c) { c.valor = "0,00"; }, C::Valor, "Valor do cheque inválido!"},
    };
    for (const auto& k : casos) {
        CadastroCheques c(15);
        preenchaCadastro(c);
        k.mude(c);
        op.responda(mrOk);
        EXPECT_EQ(c.registre(), k.campo) << k.caso;
        EXPECT_EQ(op.pedidos().last().texto.toStdString(), std::string(k.mensagem)) << k.caso;
        EXPECT_FALSE(c.nome.isEmpty()) << k.caso << ": nothing cleared";
    }
    EXPECT_TRUE(registrados().isEmpty());
    // A bank typed with a hyphen passes and is stored as typed, its first five characters.
    CadastroCheques c(15);
    preenchaCadastro(c);
    c.banco = "23-7";
    op.responda(mrYes);
    EXPECT_EQ(c.registre(), C::Nenhum);
    EXPECT_TRUE(c.nome.isEmpty() && c.cnpj.isEmpty()) << "emptied for the next cheque";
    preenchaCadastro(c);
    op.responda(mrNo);
    EXPECT_EQ(c.registre(), C::Nenhum);
    EXPECT_TRUE(c.nome.isEmpty()) << "emptied after No too";
    const QList<RegChequeRelacionado> r = registrados();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].leia<"CAIXA">(), 15);
    EXPECT_EQ(r[0].leia<"BANCO">(), "23-7");
    EXPECT_EQ(r[0].leia<"CPFCNPJ">(), "11144477735");
    EXPECT_EQ(r[0].leia<"VALOR">(), Valor::deInteiro(150));
    EXPECT_EQ(r[0].leia<"DATA_DEPOSITO">(), "15/04/2024");
}

TEST(CadastroCheques, TheFormFits) {
    EstacaoTemporaria estacao;
    TfrmCheques_Cadastro forma(15);
    EXPECT_EQ(ControlesForaDeLayout(&forma).join('\n'), QString());
    for (const QSize t : {QSize(800, 600), QSize(1024, 768)}) {
        EXPECT_LE(forma.minimumSizeHint().height(), t.height());
        forma.show();
        DimensioneJanela(&forma, forma.sizeHint().boundedTo(t));
        EXPECT_EQ(ControlesForaDaJanela(&forma).join('\n'), QString());
        EXPECT_EQ(RotulosCortados(&forma).join('\n'), QString());
    }
}

}  // namespace
