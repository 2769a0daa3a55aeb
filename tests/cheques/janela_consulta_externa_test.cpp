// The window "Consulta de cheques" as a person meets it: the cheque read by the reader, consulted
// with F4 against our simulated service, the consultation listed with F1 and its report shown
// again with Enter; and the window laid out at the smallest screens.
#include "cheques/externa/config_consulta.h"
#include "cheques/externa/consulta_externa.h"
#include "cheques/frmconsultacheque_main.h"
#include "cheques/leitora_cheques.h"
#include "cheques/simulador/servico_consulta_simulado.h"

#include "common/acesso_funcionarios.h"
#include "common/caminhos.h"
#include "common/operador.h"
#include "registry/demo/cadastros_demo.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace janela_consulta_externa_test {

class FuncionarioJanela final : public CadastroFuncionarios {
public:
    bool porIndice(int32_t indice, DadosFuncionario& f) override {
        if (indice != 7) return false;
        f = DadosFuncionario{};
        f.Index = f.Codigo = 7;
        f.CodigoPemu = 107;
        f.Nome = QStringLiteral("OPERADORA SETE");
        return true;
    }
    int32_t indicePorCodigo(int32_t codigo) override { return codigo == 7 ? 7 : 0; }
    BuscaFuncionario porNome(const QString&, DadosFuncionario&) override { return BuscaFuncionario::NaoEncontrado; }
    bool confiraSenha(int32_t, const QString& d) override { return d == QStringLiteral("4321"); }
    bool flagsAcesso(int32_t, QString&) override { return false; }
    QString descricaoOpcao(int) override { return {}; }
};

class OperadorJanela final : public Operador {
public:
    OperadorJanela() { instaleOperador(this); }
    ~OperadorJanela() override { instaleOperador(nullptr); }
    RespostaOperador responda(const PedidoOperador& p) override {
        textos << p.texto;
        return {mrOk, {}};
    }
    int exibaModal(QDialog&, const QString&) override { return mrOk; }
    QStringList textos;
};

void tecle(QWidget* alvo, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(alvo, &e);
}
void saia(QWidget* campo) {
    QFocusEvent e(QEvent::FocusOut);
    QApplication::sendEvent(campo, &e);
}
void entre(QWidget* campo) {
    QFocusEvent e(QEvent::FocusIn);
    QApplication::sendEvent(campo, &e);
}
bool aguarde(const std::function<bool()>& pronto) {
    for (int i = 0; i < 1000 && !pronto(); ++i) {
        QEventLoop laco;
        QTimer::singleShot(10, &laco, &QEventLoop::quit);
        laco.exec();
    }
    return pronto();
}

TEST(JanelaConsultaExterna, ChequeLidoConsultadoListadoEReaberto) {
    EstacaoTemporaria estacao;
    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    FuncionarioJanela funcionarios;
    instaleCadastroFuncionarios(&funcionarios);
    OperadorJanela operadorTeste;
    ServicoConsultaSimulado servico(caminho(estacao.pasta(), QStringLiteral("SERVICO")));
    ASSERT_TRUE(servico.escute());
    ASSERT_TRUE(servico.definaModo(QStringLiteral("NORMAL"), QStringLiteral("CONSTA")));
    ConfigConsultaExterna c;
    c.host = QStringLiteral("127.0.0.1"), c.porta = servico.porta();
    c.usuario = QStringLiteral("POSTO01"), c.senha = QStringLiteral("SEGREDO");
    ASSERT_TRUE(SalveConfigConsulta(c));

    QStringList relatorios;
    ServicosConsultaExterna s;
    s.leitora = [](ChequeLido& l) {
        l.banco = QStringLiteral("237"), l.agencia = QStringLiteral("1234"), l.conta = QStringLiteral("0004565");
        l.numero = QStringLiteral("000123"), l.compensacao = QStringLiteral("018");
        l.cmc7 = QStringLiteral("<23712348<0180004565>200012345674:");
        return true;
    };
    s.exibaRelatorio = [&relatorios](const QString& a) { relatorios << a; };
    TfrmConsultaCheque_Main tela(31, 2, s);
    DimensioneJanela(&tela, QSize(800, 600));
    tela.show();
    EXPECT_EQ(tela.paginaAtual(), 0);
    EXPECT_TRUE(ControlesForaDeLayout(&tela).isEmpty()) << ControlesForaDeLayout(&tela).join(u',').toStdString();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&tela, tamanho);
        EXPECT_TRUE(ControlesForaDaJanela(&tela).isEmpty()) << ControlesForaDaJanela(&tela).join(u',').toStdString();
        EXPECT_TRUE(BotoesCortados(&tela).isEmpty()) << BotoesCortados(&tela).join(u',').toStdString();
    }

    tela.campo("CodFuncionario")->setText(QStringLiteral("7"));
    saia(tela.campo("CodFuncionario"));
    EXPECT_EQ(tela.campo("FuncionarioNome")->text(), QStringLiteral("OPERADORA SETE"));
    tela.campo("Senha")->setText(QStringLiteral("4321"));
    tela.campo("FormaPGTO")->setText(QStringLiteral("CHEQUE"));
    tecle(tela.campo("FormaPGTO"), Qt::Key_Return);
    EXPECT_FALSE(tela.campo("DataDeposito")->text().isEmpty());
    entre(tela.campo("Banco"));
    ASSERT_TRUE(aguarde([&tela] { return !tela.campo("Banco")->text().isEmpty(); }));
    EXPECT_EQ(tela.campo("Banco")->text(), QStringLiteral("237"));
    EXPECT_EQ(tela.campo("Num")->text(), QStringLiteral("000123"));
    tela.campo("Valor")->setText(QStringLiteral("150"));
    saia(tela.campo("Valor"));
    EXPECT_EQ(tela.campo("Valor")->text(), QStringLiteral("150,00"));
    tela.campo("CNPJ")->setText(QStringLiteral("11144477735"));
    saia(tela.campo("CNPJ"));
    tela.campo("Identidade")->setText(QStringLiteral("1234567"));
    tela.campo("Placa")->setText(QStringLiteral("ABC-1234"));
    tela.campo("DescricaoVeiculo")->setText(QStringLiteral("GOL PRATA"));
    tela.campo("DDDResidencial")->setText(QStringLiteral("31"));
    tela.campo("TelefoneResidencial")->setText(QStringLiteral("33334444"));

    tecle(&tela, Qt::Key_F4);
    EXPECT_TRUE(tela.logica().ocupada()) << operadorTeste.textos.join(u'|').toStdString();
    // A second F4 while the first waits starts nothing.
    tecle(&tela, Qt::Key_F4);
    ASSERT_TRUE(aguarde([&tela] { return !tela.logica().ocupada(); }));
    EXPECT_EQ(servico.jornal().size(), 1) << operadorTeste.textos.join(u'|').toStdString();
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_EQ(tela.logica().ultimoGrau(), 2);

    tecle(&tela, Qt::Key_F1);
    ASSERT_EQ(tela.paginaAtual(), 1);
    ASSERT_EQ(tela.grade()->rowCount(), 1);
    EXPECT_TRUE(tela.grade()->item(0, 0)->text().startsWith(QStringLiteral("000001-")));
    EXPECT_EQ(tela.grade()->item(0, 9)->text(), QStringLiteral("CONSTA"));
    tela.grade()->setCurrentCell(0, 0);
    tecle(tela.grade(), Qt::Key_Return);
    ASSERT_EQ(relatorios.size(), 2);
    EXPECT_EQ(relatorios[1], relatorios[0]);
    tecle(tela.grade(), Qt::Key_Escape);
    EXPECT_EQ(tela.paginaAtual(), 0);
    EXPECT_TRUE(tela.campo("Banco")->text().isEmpty());

    tecle(&tela, Qt::Key_F10);
    EXPECT_TRUE(tela.findChild<QWidget*>(QStringLiteral("pnSenha_Config"))->isVisible());
    tecle(&tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.findChild<QWidget*>(QStringLiteral("pnSenha_Config"))->isVisible());
    instaleCadastroFuncionarios(nullptr);
}

}  // namespace janela_consulta_externa_test
