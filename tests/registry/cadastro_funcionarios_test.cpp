// The employee registry form's rules and the employees' copy into the server database: a
// station with a back office only browses; a new employee gets the next free code and a
// protected password; a change rewrites the record in place and never takes a code in use;
// a deletion is a mark; the copy carries each employee's flags and CPF, and marks the gone.
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "funcionarios_fixture.h"
#include "registry/employees/cadastro_funcionarios_tela.h"
#include "registry/exportacao_bd.h"

namespace {

const QString Gerencial = QStringLiteral("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!");

class CadastroFuncionariosTest : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        QFile::remove(ArquivoFuncionarios());
        QFile::remove(ArquivoPerfisAcesso());
    }
    void grave(std::initializer_list<Func> fs) {
        for (const Func& f : fs) ASSERT_EQ(GraveFuncionario(registroDe(f)), 0);
    }
    void TearDown() override {
        QStringList textos;
        for (const PedidoOperador& p : operador.pedidos()) textos << p.texto;
        for (const QString& e : esperadas) textos.removeAll(e);
        for (const PedidoOperador& p : operador.pedidos())
            if (p.tipo != TipoPedido::Pergunta) EXPECT_FALSE(textos.contains(p.texto)) << p.texto.toStdString();
        QStringList vistos;
        for (const PedidoOperador& p : operador.pedidos()) vistos << p.texto;
        for (const QString& e : esperadas) EXPECT_TRUE(vistos.contains(e)) << e.toStdString();
        EstacaoBD::TearDown();
    }
    // The next box says that.
    void espere(const QString& texto) {
        operador.responda(mrOk);
        esperadas << texto;
    }
    QStringList esperadas;
    OperadorRoteirizado operador;
};

TEST_F(CadastroFuncionariosTest, AStationWithABackOfficeOnlyBrowses) {
    grave({{1, 7, "JOSE DA SILVA", TipoUsuarioSistema, false, 1007}});
    CadastroFuncionariosTela t;
    t.ListeFuncionariosNaLista();
    t.ExibaFuncionario(0);
    EXPECT_EQ(t.Codigo, "007");
    EXPECT_EQ(t.Cod, "00000001");
    EXPECT_EQ(t.Total, "1 funcionário cadastrado.  ");
    espere("Novos funcionários só poderão ser cadastrados através de dados importados do escritório!");
    EXPECT_FALSE(t.btnNewClick());
    espere(Gerencial);
    EXPECT_FALSE(t.btnModifyClick());
    espere(Gerencial);
    EXPECT_FALSE(t.btnSaveClick());
    espere(Gerencial);
    EXPECT_FALSE(t.btnDelClick());
}

TEST_F(CadastroFuncionariosTest, ANewEmployeeTakesTheNextCodeAndIsChecked) {
    CadastroFuncionariosTela t;
    t.PossuiRetaguarda = false;
    EXPECT_EQ(CadastroFuncionariosTela::ProximoCodigoFuncionario(), "001") << "no file";
    grave({{3, 12, "ANA", TipoUsuarioSistema, true}, {5, 4, "CARLOS"}});
    t.ListeFuncionariosNaLista();
    ASSERT_TRUE(t.btnNewClick());
    t.Codigo = "0";
    t.CodigoExit();
    EXPECT_EQ(t.Codigo, "013") << "after the largest code, deleted ones included";
    t.Codigo = "12";
    t.Nome = "MARIA";
    t.Tipo = 1;
    espere(QStringLiteral("Código de Identificação Já Foi Utilizado Anteriormente Pelo Funcionário \"Ana\""));
    EXPECT_FALSE(t.btnSaveClick());
    t.Codigo = "4";
    espere(QStringLiteral("Código de Identificação Já Está Sendo Utilizado Pelo Funcionário \"Carlos\"!"));
    EXPECT_FALSE(t.btnSaveClick());
    t.Codigo = "13";
    t.Nome = "MESTRE";
    espere(QStringLiteral("Este nome de funcionário é reservado ao sistema!"));
    EXPECT_FALSE(t.btnSaveClick());
    t.Nome = "MA";
    espere(QStringLiteral("Entre Com o Nome Completo do Funcionário!"));
    EXPECT_FALSE(t.btnSaveClick());
    t.Nome = "MESTRE JOAO";
    t.Tipo = 0;
    espere(QStringLiteral("Entre Com a Senha de Acesso (Mínimo 3 Caracteres)."));
    EXPECT_FALSE(t.btnSaveClick());
    t.Tipo = 1;  // "Funcionário": no password
    ASSERT_TRUE(t.btnSaveClick());
    RegFuncionario f;
    ASSERT_TRUE(ReturnFuncionario_ByIndex(f, 6));
    EXPECT_EQ(f.leia<"CODIGO">(), 13);
    EXPECT_EQ(f.leia<"NOME">().trimmed(), "MESTRE JOAO");
    EXPECT_TRUE(f.leia<"SENHA">().trimmed().isEmpty());
    EXPECT_EQ(t.Cod, "00000006");
    EXPECT_EQ(t.Total, "2 funcionários cadastrados.  ");
    EXPECT_EQ(t.linhas[0].nome, "CARLOS");
    EXPECT_EQ(t.linhas[1].nome, "MESTRE JOAO");
}

TEST_F(CadastroFuncionariosTest, AChangeKeepsTheRecordAndNeverTakesACodeInUse) {
    grave({{2, 5, "PEDRO", TipoUsuarioSistema, false, 1005, "123"}, {4, 9, "LUCAS"}});
    CadastroFuncionariosTela t;
    t.PossuiRetaguarda = false;
    t.ListeFuncionariosNaLista();
    t.ExibaFuncionario(1);
    ASSERT_EQ(t.Nome, "PEDRO");
    ASSERT_TRUE(t.btnModifyClick());
    t.Codigo = "9";
    espere(QStringLiteral("Código de Identificação Já Está Sendo Utilizado Pelo Funcionário \"Lucas\"!"));
    EXPECT_FALSE(t.btnSaveClick());
    t.Codigo = "5";
    t.Nome = "PEDRO ALVES";
    ASSERT_TRUE(t.btnSaveClick());
    RegFuncionario f;
    ASSERT_TRUE(ReturnFuncionario_ByIndex(f, 2));
    EXPECT_EQ(f.leia<"NOME">().trimmed(), "PEDRO ALVES");
    EXPECT_EQ(f.leia<"CODIGOPEMU">(), 1005);
    EXPECT_EQ(f.leia<"SENHA">().trimmed(), "123") << "the stored password stays";
    EXPECT_EQ(QFileInfo(ArquivoFuncionarios()).size(), 2 * RegFuncionario::Tamanho);
    // With open registers and the setting on, a change waits for them to close.
    t.BloquearEdicaoCaixaAberto = true;
    t.CaixasAbertos = [] { return true; };
    espere(QStringLiteral("ATENÇÃO: Esta opção só pode ser acessada estando todos os caixas devidamente encerrados!"));
    EXPECT_FALSE(t.btnSaveClick());
}

TEST_F(CadastroFuncionariosTest, ADeletionIsAMark) {
    grave({{1, 3, "BRUNO", TipoSomenteFuncionario}});
    CadastroFuncionariosTela t;
    t.PossuiRetaguarda = false;
    t.ListeFuncionariosNaLista();
    t.ExibaFuncionario(0);
    operador.responda(mrNo);
    EXPECT_FALSE(t.btnDelClick());
    EXPECT_EQ(operador.pedidos().back().texto, "Deseja Realmente Excluir o Funcionário \"Bruno\"?");
    operador.responda(mrYes);
    ASSERT_TRUE(t.btnDelClick());
    EXPECT_TRUE(t.linhas.empty());
    EXPECT_EQ(t.Total, "0 funcionários cadastrados.  ");
    RegFuncionario f;
    ASSERT_TRUE(ReturnFuncionario_ByIndex(f, 1));
    EXPECT_TRUE(f.leia<"DELETED">());
}

TEST_F(CadastroFuncionariosTest, TheCopyCarriesFlagsAndCPFAndMarksTheGone) {
    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelaFuncionarios")) ASSERT_TRUE(TBDVersion::RodePasso(p));
    grave({{1, 7, "JOSE D'AVILA", TipoUsuarioSistema, false, 1007, "4321"},
           {2, 8, "ANA", TipoSomenteFuncionario, true, 1008}});
    ASSERT_TRUE(SavePerfilAcesso(perfilDe(1, flagsCom({3, 70}), 12345678909)));
    ASSERT_TRUE(ExporteFuncionariosParaBD());
    const char* consulta = "SELECT INDEXFIELD, DELETED, CODIGOPEMU, CODIGO, NOME, SENHA, ACESSOPDV, CPF FROM "
                           "FUNCIONARIOS_MAIN ORDER BY INDEXFIELD";
    EXPECT_EQ(linhasServidor(consulta),
              (QStringList{"1|F|1007|7|JOSE D'AVILA|4321|" + flagsCom({3, 70}) + "|12345678909",
                           "2|T|1008|8|ANA||" + QString(70, '0') + "|0"}));
    // Employee 1 gone from the file: his row stays, marked deleted.
    QFile::remove(ArquivoFuncionarios());
    grave({{2, 8, "ANA", TipoSomenteFuncionario, false, 1008}});
    ASSERT_TRUE(ExporteFuncionariosParaBD());
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD || DELETED FROM FUNCIONARIOS_MAIN ORDER BY INDEXFIELD"),
              (QStringList{"1T", "2F"}));
}

}  // namespace

#include "registry/employees/forms/frmfuncionarios_cad.h"
#include "support/janelas.h"

namespace {

TEST_F(CadastroFuncionariosTest, TheFormFitsItsWindow) {
    grave({{1, 7, "JOSE DA SILVA", TipoUsuarioSistema, false, 1007}, {2, 8, "MARIA APARECIDA DOS SANTOS", 2, false, 1008}});
    TfrmFuncionarios_CAD form;
    form.logica().ListeFuncionariosNaLista();
    form.logica().ExibaFuncionario(0);
    form.atualize();
    form.show();
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(tamanho.width());
        DimensioneJanela(&form, tamanho);
        EXPECT_EQ(ControlesForaDeLayout(&form), QStringList());
        EXPECT_EQ(ControlesForaDaJanela(&form), QStringList());
        EXPECT_EQ(RotulosCortados(&form), QStringList());
    }
}

}  // namespace
