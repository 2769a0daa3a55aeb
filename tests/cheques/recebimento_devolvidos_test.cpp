// The payment of returned cheques at the till: the customer's cheques listed from the base, the
// receipt written once as a row of the local database whichever till or retry tries it again, the
// refusals before anything is written, and the printed receipt.
#include "cheques/cheques_devolvidos.h"
#include "cheques/frmvendas_pgto_chequesdevolvidos.h"
#include "cheques/recebimento_devolvidos.h"

#include "common/acesso_funcionarios.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/operador.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "registry/demo/cadastros_demo.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"
#include "support/operador_roteirizado.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// Operator 9 (back-office code 109), password 1234; his profile's 40th option as the test says.
class OperadoresDevolvidos final : public CadastroFuncionarios {
public:
    QChar opcao40 = u'1';
    bool comPerfil = true;
    bool porIndice(int32_t indice, DadosFuncionario& f) override {
        if (indice != 9) return false;
        f = DadosFuncionario{};
        f.Index = f.Codigo = 9;
        f.CodigoPemu = 109;
        f.Nome = QStringLiteral("OPERADOR NOVE");
        return true;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo == 9 ? 9 : 0; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString& digitada) override { return digitada == QStringLiteral("1234"); }
    bool flagsAcesso(int32_t, QString& flags) override {
        flags = QString(70, u'1');
        flags[39] = opcao40;
        return comPerfil;
    }
    QString descricaoOpcao(int) override { return {}; }
};

QByteArray linhaDevolvido(const char* banco, const char* agencia, const char* conta, const char* numero,
                          const char* valor) {
    const QStringList campos = {"11144477735", "JOSE DA SILVA", "3133334444", "01/12/2026", "11", "0", banco, agencia,
                                conta, numero, valor, "POSTO CENTRAL LTDA", "11222333000181", "AV BRASIL 10", "CENTRO",
                                "BELO HORIZONTE", "MG", "3132221111", "", "", "ABC-1234"};
    return Codec::paraWin1252(JunteCamposDelimitados(DelimitadorCampos, campos)) + "\r\n";
}

class RecebimentoDevolvidos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
        instaleCadastroFuncionarios(&operadores);
        instaleRelogio(&relogio);
        const QString origem = estacao.pasta() + "export";
        QDir().mkpath(origem);
        QFile f(origem + "/CHEQUES.PEMU");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhaDevolvido("237", "1234", "1234567", "456", "150,00"));
        f.write(linhaDevolvido("341", "0001", "7654321", "789", "1.234,56"));
        f.write(linhaDevolvido("0", "0001", "7654321", "790", "10,00"));  // no bank: never listed
        f.close();
        ASSERT_TRUE(ImporteBaseCheques(origem).importado);
    }
    void TearDown() override {
        instaleCadastroFuncionarios(nullptr);
        instaleRelogio(nullptr);
    }

    // The server's flags and the local table kept here (the table's own guard is tested with the
    // database among the shift's documents): this till is "PDV1".
    ServicosRecebimentoDevolvidos servicos() {
        ServicosRecebimentoDevolvidos s;
        s.consulteRecebido = [this](const LinhaChequeDevolvido& c, RecebimentoAnterior& a) {
            for (const RecebimentoChequeDevolvido& r : tabela)
                if (r.banco == c.banco && r.agencia == c.agencia && r.conta == c.conta && r.numero == c.numero) {
                    a.operador = r.operador, a.caixa = r.caixa;
                    return 1;
                }
            return 0;
        };
        s.grave = [this](RecebimentoChequeDevolvido& r) {
            for (const RecebimentoChequeDevolvido& t : tabela)
                if (t.banco == r.banco && t.agencia == r.agencia && t.conta == r.conta && t.numero == r.numero)
                    return GravacaoRecebimento::JaRecebido;
            if (falhaGravacao) return GravacaoRecebimento::FalhaGravacao;
            r.chave = int32_t(tabela.size()) + 1;
            tabela << r;
            return GravacaoRecebimento::Gravado;
        };
        s.reserve = [this](const QString& chave, QString& dono) {
            if (servidorFora) {
                dono.clear();
                return false;
            }
            if (!flags.contains(chave)) flags[chave] = QStringLiteral("PDV1");
            dono = flags[chave];
            return dono == QStringLiteral("PDV1");
        };
        s.libere = [this](const QString& chave) {
            if (flags.value(chave) == QStringLiteral("PDV1")) flags.remove(chave);
        };
        s.imprima = [this](const RecebimentoChequeDevolvido& r) { impressos << r.chave; };
        return s;
    }

    QString recebidos() const {
        QStringList l;
        for (const RecebimentoChequeDevolvido& r : tabela)
            l << QStringList({QString::number(r.banco), QString::number(r.agencia), QString::number(r.conta),
                              QString::number(r.numero), QString::number(r.caixa), QString::number(r.operador),
                              ValorToTextoLivre(r.cpfcnpj), ValorToTexto(r.valorCheque), QString::number(r.formaPg),
                              ValorToTexto(r.valorPago), QString::number(r.dia), QString::number(r.segundos)})
                     .join('|');
        return l.join('\n');
    }

    // The customer's cheques listed and the panel of the first one filled in (cash, form 1).
    std::unique_ptr<RecebimentoChequesDevolvidos> painelPronto(int linha = 0) {
        auto r = std::make_unique<RecebimentoChequesDevolvidos>(77, servicos());
        r->cpfCnpj = QStringLiteral("111.444.777-35");
        EXPECT_TRUE(r->saiaCpfCnpj());
        r->selecionada = linha;
        EXPECT_TRUE(r->Receba());
        r->codOperador = "9";
        EXPECT_TRUE(r->saiaOperador());
        r->senha = "1234";
        r->formaPg = "1";
        EXPECT_TRUE(r->saiaForma());
        return r;
    }

    QString ultima() const { return op.pedidos().isEmpty() ? QString() : op.pedidos().last().texto; }

    OperadorRoteirizado op;
    OperadoresDevolvidos operadores;
    EstacaoTemporaria estacao;
    QMap<QString, QString> flags;
    QList<RecebimentoChequeDevolvido> tabela;
    bool servidorFora = false, falhaGravacao = false;
    QList<int32_t> impressos;
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30))};
};

TEST_F(RecebimentoDevolvidos, TheCustomersChequesAreListedWithoutThoseMissingTheirBankData) {
    RecebimentoChequesDevolvidos r(77, servicos());
    r.cpfCnpj = QStringLiteral("11144477735");
    ASSERT_TRUE(r.saiaCpfCnpj());
    EXPECT_EQ(r.rotulo(), "CPF");
    EXPECT_EQ(r.cpfCnpj, "111.444.777-35");
    ASSERT_EQ(r.cheques().size(), 2);
    EXPECT_EQ(r.cheques()[0].colunas(),
              QStringList({"237", "1234", "1234567", "456", "01/12/2026", "11", "ABC-1234", "150,00", "1"}));
    EXPECT_EQ(r.cheques()[1].colunas()[7], "1.234,56");
    EXPECT_EQ(r.rodape(), "2 cheques encontrados.");
    EXPECT_EQ(r.nomeCliente(), "JOSE DA SILVA");
    EXPECT_TRUE(r.receberHabilitado());

    // A valid document with nothing on record, and one that is not a document.
    op.responda(mrOk);
    RecebimentoChequesDevolvidos outro(77, servicos());
    outro.cpfCnpj = QStringLiteral("52998224725");
    EXPECT_FALSE(outro.saiaCpfCnpj());
    EXPECT_TRUE(ultima().contains("Nenhum cheque devolvido foi encontrado para o CPF informado."));
    op.responda(mrOk);
    outro.cpfCnpj = QStringLiteral("11144477734");
    EXPECT_FALSE(outro.saiaCpfCnpj());
    EXPECT_TRUE(ultima().contains("CPF inválido."));
    EXPECT_TRUE(outro.cpfCnpj.isEmpty());
}

// One returned cheque is paid once: after a receipt, by a second screen with the list read before
// it, by a till that finds another till's flag, and never when the server cannot be asked.
TEST_F(RecebimentoDevolvidos, AChequeIsReceivedOnceWhateverTriesItAgain) {
    auto primeira = painelPronto();
    auto antiga = painelPronto();  // listed before the receipt, as a retry or a second screen
    op.responda(mrYes);            // "Confirma o recebimento deste cheque?"
    op.responda(mrOk);             // "Cheque recebido com sucesso."
    ASSERT_EQ(primeira->Confirme(), RecebimentoChequesDevolvidos::Confirmacao::Recebido);
    EXPECT_EQ(recebidos(), "237|1234|1234567|456|77|109|11144477735|150,00|1|150,00|" +
                               QString::number(ReturnDiaSerialHoje()) + "|37230");
    EXPECT_EQ(impressos.size(), 1);
    EXPECT_TRUE(primeira->cheques()[0].recebido);
    EXPECT_FALSE(primeira->painelAberto());

    op.responda(mrYes);
    op.responda(mrOk);  // the already-received message
    EXPECT_EQ(antiga->Confirme(), RecebimentoChequesDevolvidos::Confirmacao::Falhou);
    EXPECT_TRUE(ultima().contains("O cheque número 456 já foi recebido pelo(a) usuário(a) "));

    op.responda(mrOk);
    primeira->selecionada = 0;
    EXPECT_FALSE(primeira->Receba());

    // Another till holds the second cheque's flag; then the server does not answer.
    auto segunda = painelPronto(1);
    flags[ChaveFlagChequeDevolvido(341, 1, 7654321, 789)] = QStringLiteral("PDV2");
    op.responda(mrYes);
    op.responda(mrOk);
    EXPECT_EQ(segunda->Confirme(), RecebimentoChequesDevolvidos::Confirmacao::Falhou);
    EXPECT_TRUE(ultima().contains("já foi recebido no PDV \"PDV2\""));
    flags.clear();
    servidorFora = true;
    op.responda(mrYes);
    op.responda(mrOk);
    EXPECT_EQ(segunda->Confirme(), RecebimentoChequesDevolvidos::Confirmacao::Falhou);
    EXPECT_EQ(tabela.size(), 1);
    EXPECT_EQ(impressos.size(), 1);

    // A write that failed for sure gives the flag back, so the cheque can be received later.
    servidorFora = false;
    falhaGravacao = true;
    op.responda(mrYes);
    op.responda(mrOk);
    EXPECT_EQ(segunda->Confirme(), RecebimentoChequesDevolvidos::Confirmacao::Falhou);
    EXPECT_EQ(ultima(), "Erro ao gravar nova transação no banco de dados!");
    EXPECT_TRUE(flags.isEmpty());
    EXPECT_TRUE(segunda->painelAberto());
    falhaGravacao = false;
    op.responda(mrYes);
    op.responda(mrOk);
    EXPECT_EQ(segunda->Confirme(), RecebimentoChequesDevolvidos::Confirmacao::Recebido);
    EXPECT_EQ(tabela.size(), 2);
}

TEST_F(RecebimentoDevolvidos, WhatIsMissingOrRefusedWritesNothing) {
    const struct {
        const char* caso;
        std::function<void(RecebimentoChequesDevolvidos&, OperadoresDevolvidos&)> mude;
        int respostas;  // boxes answered before the refusal
        const char* mensagem;
    } casos[] = {
        {"no operator", [](auto& r, auto&) { r.codOperador.clear(), r.saiaOperador(); }, 1,
         "Informe um vendedor para continuar."},
        {"40th option not granted", [](auto&, auto& o) { o.opcao40 = u'0'; }, 1, "Acesso NÃO autorizado a esta opção!"},
        {"no access profile", [](auto&, auto& o) { o.comPerfil = false; }, 1,
         "Configurações de acesso do usuário NÃO definidas"},
        {"wrong password", [](auto& r, auto&) { r.senha = "9999"; }, 1, "Senha de acesso inválida!"},
        {"answered No", [](auto&, auto&) {}, 1, "Confirma o recebimento deste cheque?"},
    };
    for (const auto& c : casos) {
        OperadoresDevolvidos outros;
        instaleCadastroFuncionarios(&outros);
        auto r = painelPronto();
        c.mude(*r, outros);
        for (int i = 0; i < c.respostas; ++i) op.responda(mrNo);
        EXPECT_NE(r->Confirme(), RecebimentoChequesDevolvidos::Confirmacao::Recebido) << c.caso;
        EXPECT_TRUE(ultima().contains(QString::fromUtf8(c.mensagem))) << c.caso;
        EXPECT_TRUE(r->painelAberto()) << c.caso;
    }
    instaleCadastroFuncionarios(&operadores);
    EXPECT_TRUE(tabela.isEmpty());
    EXPECT_TRUE(flags.isEmpty());

    // A cheque form cannot pay a cheque; a card form can.
    auto r = painelPronto();
    op.responda(mrOk);
    r->formaPg = "2";
    EXPECT_FALSE(r->saiaForma());
    EXPECT_TRUE(ultima().contains("Recebimento de cheque não permitido."));
    r->formaPg = "3";
    EXPECT_TRUE(r->saiaForma());
    EXPECT_EQ(r->formaDescricao(), "CARTAO DEBITO");
    // A text, or a code no form has, goes to the list of forms; a cancelled list leaves none.
    op.responda(2);
    r->formaPg = "CARTAO";
    EXPECT_TRUE(r->saiaForma());
    EXPECT_EQ(op.pedidos().last().tipo, TipoPedido::Escolha);
    EXPECT_EQ(r->formaDescricao(), op.pedidos().last().botoes.value(2));
    EXPECT_EQ(r->formaPg, "3");
    op.responda(-1);
    r->formaPg = "77";
    EXPECT_FALSE(r->saiaForma());
    EXPECT_TRUE(r->formaPg.isEmpty());
}

TEST_F(RecebimentoDevolvidos, TheReceiptFitsTheColumnsOfThePrinter) {
    RecebimentoChequeDevolvido r;
    r.dia = DataToDiaSerial("15/12/2026"), r.segundos = 37230;
    r.cpfcnpj = TextoInteiroToValor("11144477735");
    r.banco = 237, r.agencia = 1234, r.conta = 1234567, r.numero = 456;
    r.valorCheque = r.valorPago = TextoToValor("1.234,56");
    const QStringList l = LinhasComprovanteDevolvido(r, {"CAIXA 01", "OPERADOR NOVE", "JOSE DA SILVA", "DINHEIRO"}, 40);
    EXPECT_EQ(l[2], "DATA/HORA  : 15/12/2026 10:20:30");
    EXPECT_EQ(l[7], "CPF    : 111.444.777-35");
    EXPECT_EQ(l[9], "BCO   AG      CONTA CHEQUE      VALOR R$");
    EXPECT_EQ(l[10], "237 1234 0001234567 000456      1.234,56");
    EXPECT_EQ(l[13], "DINHEIRO                        1.234,56");
    for (const QString& linha : l) EXPECT_LE(linha.size(), 40) << linha.toStdString();
    r.cpfcnpj = Valor();
    EXPECT_EQ(LinhasComprovanteDevolvido(r, {}, 40)[7], "CPF/CNPJ: NAO INFORMADO");
}

TEST_F(RecebimentoDevolvidos, TheScreenFitsAndF4OpensThePanelOfTheSelectedCheque) {
    TfrmVendas_Pgto_ChequesDevolvidos tela(77, servicos());
    EXPECT_EQ(ControlesForaDeLayout(&tela).join('\n'), QString());
    tela.show();
    DimensioneJanela(&tela, tela.sizeHint().boundedTo(QSize(1024, 768)));
    EXPECT_EQ(RotulosCortados(&tela).join('\n'), QString());
    EXPECT_FALSE(tela.painel()->isVisible());
    tela.campo("CpfCnpj")->setText(QStringLiteral("11144477735"));
    QTest::keyClick(tela.campo("CpfCnpj"), Qt::Key_Return);
    ASSERT_EQ(tela.lista()->rowCount(), 2);
    tela.lista()->setCurrentCell(1, 0);
    tela.F4();
    EXPECT_TRUE(tela.painel()->isVisible());
    EXPECT_EQ(tela.logica().tituloPainel(), QString::fromUtf8("   Pagamento do cheque Nº 789"));
}

}  // namespace

namespace {

// The receipt is offered only when the back office's option file says "T" and proves it is the
// back office's through its check lines.
TEST(RecebimentoDevolvidosOpcao, OnlyACheckLinedFileSayingTrueSwitchesTheReceiptOn) {
    EstacaoTemporaria estacao;
    const QString arquivo = frmMain().PastaShare + QStringLiteral("WC6169039.PEMU");
    QDir().mkpath(frmMain().PastaShare);
    const auto controlada = [&](const QString& linha) {
        return SalveListaComControle({linha}, arquivo, ConstantesVerificacao::ListaOpcoesP1,
                                     ConstantesVerificacao::ListaOpcoesP2);
    };
    EXPECT_FALSE(RecebimentoChequesDevolvidosHabilitado());  // no file
    QFile simples(arquivo);
    ASSERT_TRUE(simples.open(QIODevice::WriteOnly));
    simples.write("T\r\n");
    simples.close();
    EXPECT_FALSE(RecebimentoChequesDevolvidosHabilitado());  // without its check lines
    ASSERT_TRUE(controlada(QStringLiteral("F")));
    EXPECT_FALSE(RecebimentoChequesDevolvidosHabilitado());
    ASSERT_TRUE(controlada(QStringLiteral("T")));
    EXPECT_TRUE(RecebimentoChequesDevolvidosHabilitado());
}

}  // namespace
