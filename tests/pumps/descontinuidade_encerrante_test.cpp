// The totalizer discontinuity declaration: an identified operator declares each blocked nozzle
// a communication failure (its difference becomes a pending fueling of origin 7) or a
// maintenance (the maintenance register takes it); one terminal at a time; postponing moves the
// reminder five minutes ahead.
#include "abastecimentos_teste.h"

#include "common/arquivo_texto.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "pumps/descontinuidade_encerrante.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

const char* const avisoPostergado =
    "Você será alertado novamente dentro de 5 minutos sobre esta pendência!\rEm qualquer momento, desejando "
    "registrar a descontinuidade, posicione o cursor em cima do \rabastecimento com valor \"********\" e tecle ENTER "
    "para acessar esta tela.\r\rLEMBRE-SE: O(s) bico(s) de abastecimento onde a descontinuidade de encerrante "
    "foi(ram) identificada(s)\rficará(ão) BLOQUEADO(s) até que o processo de identificação deste problema seja "
    "realizado!";

class DescontinuidadeTest : public AbastecimentosTeste {
protected:
    void SetUp() override {
        AbastecimentosTeste::SetUp();
        if (HasFatalFailure()) return;
        RegFuncionario f;
        f.grave<"INDEXFIELD">(8);
        f.grave<"CODIGO">(21);
        f.grave<"CODIGOPEMU">(1021);
        f.grave<"NOME">(QStringLiteral("RITA GERENTE"));
        ASSERT_EQ(GraveFuncionario(f), 0);
        ASSERT_TRUE(GraveSenhaFuncionario(8, "4321"));
        a = abasteca("01", "3,000", "5,000");
        b = abasteca("02", "2,000", "4,000");
        execute({QString("update ABASTECIMENTOS set ORIGEM = 8 where INDEXFIELD in (%1, %2)").arg(a).arg(b)});
        d.definaProximoAviso = [this](qint64 t) { aviso = t; };
        d.registroManutencao = [this] {
            ++manutencoes;
            return true;
        };
    }
    QString turno(std::initializer_list<const char*> bicos) {
        QString r;
        for (const char* b : bicos) r += DelimitadorCampos + QString::fromLatin1(b) + DelimitadorCampos;
        return r;
    }
    int32_t a = 0, b = 0;
    DescontinuidadeEncerrante d;
    qint64 aviso = -1;
    int manutencoes = 0;
};

TEST_F(DescontinuidadeTest, AFailureBecomesAPendingFuelingAndAMaintenanceGoesToItsRegister) {
    ASSERT_TRUE(d.Prepare({"1", "2"}, {QString::number(a), QString::number(b)}, turno({"1", "2"})));
    ASSERT_TRUE(d.FormShow());
    EXPECT_TRUE(d.Mensagem.startsWith("O SISTEMA IDENTIFICOU A DESCONTINUIDADE DE ENCERRANTE DOS BICOS DE ABASTECIMENTOS "
                                      "NÚMEROS 1, 2, OU SEJA"));
    // Nobody identified, then a wrong password: nothing happens.
    espereMensagem("Identifique-se através de seu código!");
    d.Avance("4321");
    ASSERT_TRUE(d.CodigoExit("021"));
    EXPECT_EQ(d.NomeOperador, "RITA GERENTE");
    espereMensagem("Senha de acesso incorreta!");
    d.Avance("0000");
    EXPECT_EQ(d.pagina, 0);
    d.Avance("4321");
    ASSERT_EQ(d.pagina, 1);
    QStringList dono;
    ASSERT_TRUE(CarregueArquivoTexto(frmMain().PastaDados + "DESCENC.OWN", dono));
    EXPECT_TRUE(dono.value(0).startsWith("RITA GERENTE ESTÁ REALIZANDO O REGISTRO DE DESCONTINUIDADE"));
    // Nozzle 1: a communication failure.
    operador_.responda(mrYes);
    esperadas_ << "Um abastecimento com o volume de 3,000 no valor de 15,00 será gerado no bico 1 com status de "
                  "PENDENTE, \rpara que você registre sua venda ou aferição.\r\rCONFIRMA?";
    d.Avance({}, DescontinuidadeEncerrante::FalhaComunicacao);
    EXPECT_EQ(coluna("ORIGEM", a), "7");
    EXPECT_EQ(coluna("CODIGO_VENDEDOR", a), "1021");
    // Nozzle 2: a maintenance.
    d.Avance({}, DescontinuidadeEncerrante::ManutencaoComTroca);
    EXPECT_EQ(manutencoes, 1);
    EXPECT_EQ(coluna("ORIGEM", b), "8") << "the register deals with it";
    EXPECT_EQ(d.resultado, 1);
    EXPECT_EQ(aviso, 0);
    EXPECT_FALSE(d.travado);
    QStringList log;
    ASSERT_TRUE(CarregueArquivoTexto(ArquivoLogDescontinuidade(), log));
    EXPECT_TRUE(log.join('\n').contains("REGISTROU A DESCONTINUIDADE COMO ABASTECIMENTO REALIZADO"));
}

TEST_F(DescontinuidadeTest, AllFailuresCloseWithoutTheRegisterAndATillWithoutTheNozzlesIsNotOffered) {
    EXPECT_FALSE(d.Prepare({"1"}, {QString::number(a)}, turno({"3"})));
    ASSERT_TRUE(d.Prepare({"1"}, {QString::number(a)}, turno({"1"})));
    ASSERT_TRUE(d.FormShow());
    d.CodigoExit("21");
    d.Avance("4321");
    operador_.responda(mrYes);
    esperadas_ << "Um abastecimento com o volume de 3,000 no valor de 15,00 será gerado no bico 1 com status de "
                  "PENDENTE, \rpara que você registre sua venda ou aferição.\r\rCONFIRMA?";
    d.Avance({}, DescontinuidadeEncerrante::FalhaComunicacao);
    EXPECT_EQ(d.resultado, 1);
    EXPECT_EQ(manutencoes, 0);
}

TEST_F(DescontinuidadeTest, AnotherTerminalDeclaringKeepsThisOneOut) {
    QDir().mkpath(frmMain().PastaDados);
    ASSERT_TRUE(SaveFileFromStringList(frmMain().PastaDados + "DESCENC.OWN", {"JOAO ESTÁ REALIZANDO O REGISTRO"}));
    // Another thread holds the lock as another station would.
    std::atomic<bool> tomado{false}, solte{false};
    std::thread outro([&] {
        tomado = frmMain().TravarArquivoControle("DESCENC");
        while (!solte) QThread::msleep(5);
        if (tomado) frmMain().LiberarArquivoControle("DESCENC");
    });
    for (int i = 0; i < 400 && !tomado; ++i) QThread::msleep(5);
    ASSERT_TRUE(tomado);
    ASSERT_TRUE(d.Prepare({"1"}, {QString::number(a)}, {}));
    ASSERT_TRUE(d.FormShow());
    d.CodigoExit("21");
    espereMensagem("ATENÇÃO\r\rJOAO ESTÁ REALIZANDO O REGISTRO");
    d.Avance("4321");
    solte = true;
    outro.join();
    EXPECT_EQ(d.resultado, 2);
    EXPECT_EQ(d.pagina, 0);
    QStringList dono;
    ASSERT_TRUE(CarregueArquivoTexto(frmMain().PastaDados + "DESCENC.OWN", dono));
    EXPECT_EQ(dono.value(0), "JOAO ESTÁ REALIZANDO O REGISTRO") << "the holder's line stays";
}

TEST_F(DescontinuidadeTest, PostponingMovesTheReminderAndStillWantsTheOperator) {
    ASSERT_TRUE(d.Prepare({"1"}, {QString::number(a)}, {}));
    ASSERT_TRUE(d.FormShow());
    operador_.responda(mrYes);
    esperadas_ << "O registro da descontinuidade deve ser feito o mais rápido possível para que os bicos \ronde o "
                  "problema foi identificado sejam liberados para abastecimento!\r\rDeseja realmente postergar o "
                  "registro da descontinuidade?";
    espereMensagem("Para postergar este registro, identifique-se através de seu código!");
    d.Postergue({});
    EXPECT_EQ(aviso, relogio_.agora().toSecsSinceEpoch() + 300);
    EXPECT_EQ(d.resultado, 0) << "stays open";
    d.CodigoExit("21");
    operador_.responda(mrYes);
    esperadas_ << "O registro da descontinuidade deve ser feito o mais rápido possível para que os bicos \ronde o "
                  "problema foi identificado sejam liberados para abastecimento!\r\rDeseja realmente postergar o "
                  "registro da descontinuidade?";
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [](QDialog& janela) {
        DialogoTemporizado& dialogo = static_cast<TfrmMyTimerDialog&>(janela).logica();
        EXPECT_EQ(dialogo.titulo(), QStringLiteral("ATENÇÃO - Descontinuidade de encerrante"));
        EXPECT_EQ(dialogo.segundosEspera(), 15) << "read for 15 seconds before Ok answers";
        EXPECT_EQ(dialogo.mensagem(), QString::fromUtf8(avisoPostergado));
        return mrOk;
    });
    d.Postergue("4321");
    EXPECT_EQ(d.resultado, 2);
    EXPECT_EQ(coluna("ORIGEM", a), "8");
}

}  // namespace
