// The back office's employees into the till: matched by back-office code, updated in place,
// revived or deleted as the export says, new ones appended, bad lines discarded and reported;
// each with his access profile, and the whole copied into the server database.
#include "common/acesso_funcionarios.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "data/estacao_bd.h"
#include "data/schema/bdversion.h"
#include "funcionarios_fixture.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/importacao_funcionarios.h"

namespace {

QString linhaFunc(const QStringList& campos) {
    QString l;
    for (const QString& c : campos) l += QChar(0xFE) + c + QChar(0xFE);
    return l;
}

class ImportacaoFuncionariosTest : public EstacaoBD {
protected:
    void SetUp() override {
        EstacaoBD::SetUp();
        QFile::remove(ArquivoFuncionarios());
        QFile::remove(ArquivoPerfisAcesso());
        pasta = frmMain().PastaShare;
        QDir().mkpath(pasta);
        ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
        for (const Passo& p : TBDVersion::Passos())
            if (p.rotina == QLatin1String("AtualizeTabelaFuncionarios")) ASSERT_TRUE(TBDVersion::RodePasso(p));
    }
    void exportacao(const QStringList& linhas) {
        QStringList l;
        for (const QString& x : linhas) l << x;
        ASSERT_TRUE(SaveFileFromStringList(caminho(pasta, "FUNC.PEMU"), l));
    }
    // "index|deleted|back-office code|code|kind|name|password" of every record in file order.
    QStringList registros() const {
        QStringList r;
        VarraArquivo<LayoutFuncionario>(ArquivoFuncionarios(), [&](const RegFuncionario& f, int64_t) {
            r << QStringList{QString::number(f.leia<"INDEXFIELD">()), f.leia<"DELETED">() ? "T" : "F",
                             QString::number(f.leia<"CODIGOPEMU">()), QString::number(f.leia<"CODIGO">()),
                             QString::number(f.leia<"TIPO">()), f.leia<"NOME">(), f.leia<"SENHA">()}
                     .join('|');
            return false;
        });
        return r;
    }
    QString pasta;
    OperadorRoteirizado operador;
};

TEST_F(ImportacaoFuncionariosTest, TheExportDecidesWhoIsActiveAndKeepsTheKeys) {
    for (const Func& f : {Func{1, 7, "JOSE", TipoUsuarioSistema, false, 1007}, Func{2, 8, "ANA", 1, false, 1008},
                          Func{3, 9, "CRIADO NO PDV", 1, false, 0}, Func{4, 10, "VOLTA", 1, true, 1010}})
        ASSERT_EQ(GraveFuncionario(registroDe(f)), 0);
    exportacao({linhaFunc({"1007", "7", "2", "JOSE DA SILVA", "0042", "xyz", "11111111111111000000", "123.456.789-09"}),
                linhaFunc({"1010", "10", "1", "VOLTA", "", "", "", ""}),
                linhaFunc({"1020", "20", "0", "NOVO", "77", "", "", ""}),
                linhaFunc({"0", "30", "0", "SEM CODIGO", "1", "", "", ""}),
                linhaFunc({"1040", "0", "0", "SEM IDENTIFICACAO", "1", "", "", ""})});
    QString aviso;
    operador.conduza(TfrmMyTimerDialog::NomeForma, [&aviso](QDialog& d) {
        aviso = static_cast<TfrmMyTimerDialog&>(d).logica().mensagem();
        return int(mrOk);
    });
    QList<int> progresso;
    const ResultadoImportacaoFuncionarios r = ImporteFuncionarios(pasta, [&](int p) { progresso << p; });
    EXPECT_EQ(registros(), (QStringList{"1|F|1007|7|2|JOSE DA SILVA|42", "2|T|1008|8|1|ANA|",
                                        "3|F|0|9|1|CRIADO NO PDV|", "4|F|1010|10|1|VOLTA|",
                                        "5|F|1020|20|0|NOVO|77"}))
        << registros().join('\n').toStdString();
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_EQ(r.novos, 1);
    EXPECT_EQ(r.descartados, 2);
    EXPECT_EQ(aviso, QStringLiteral("ATENÇÃO\r\r2 registros do arquivo de exportação não foram validados!\rAvise ao "
                                    "gerente responsável e peça para que entre em contato com a PEMU Sistemas para "
                                    "maiores informações."));
    EXPECT_EQ(progresso.value(4), 100);
    // Twenty flag digits fill the first group and begin the second; the options past them are
    // refused ("1", or "0" where a "1" grants).
    RegPerfilAcessoFuncionario perfil;
    ASSERT_TRUE(ReturnPerfilAcesso_ByIndex(1, perfil));
    EXPECT_EQ(FlagsPerfilAcesso(perfil), "11111111111111000000" + QString(18, '1') + "00" + "1111" + "0" + QString(25, '1'));
    EXPECT_EQ(perfil.leia<"CPF">(), Valor::deInteiro(12345678909));
    EXPECT_FALSE(ReturnPerfilAcesso_ByIndex(3, perfil)) << "the till's own employee is left alone";
    // The server database follows the file.
    EXPECT_EQ(linhasServidor("SELECT INDEXFIELD || DELETED || NOME FROM FUNCIONARIOS_MAIN ORDER BY INDEXFIELD"),
              (QStringList{"1FJOSE DA SILVA", "2TANA", "3FCRIADO NO PDV", "4FVOLTA", "5FNOVO"}));
}

TEST_F(ImportacaoFuncionariosTest, ThePDVServerImportsOnlyWhenTheBackOfficeAsks) {
    exportacao({linhaFunc({"1007", "7", "2", "JOSE", "1", "", "", ""})});
    EXPECT_TRUE(ImporteFuncCAD());
    EXPECT_TRUE(registros().isEmpty());
    ASSERT_TRUE(SaveFileFromStringList(caminho(pasta, "FUNC.CAD"), {"1"}));
    EXPECT_FALSE(ImporteFuncCAD());
    EXPECT_EQ(registros(), QStringList{"1|F|1007|7|2|JOSE|1"});
    EXPECT_FALSE(QFile::exists(caminho(pasta, "FUNC.CAD")));
}

// The PDV server's pass meets a FUNC.PEMU cut inside an employee's access flags (or still being
// copied): nothing changes, the employees after the cut stay, the marker waits for the whole
// file, and the whole file is then taken.
TEST_F(ImportacaoFuncionariosTest, ThePDVServerLeavesACutFileAndTakesItWhole) {
    const QString recusado = QString(QuantidadeOpcoesAcesso, u'1');
    exportacao({linhaFunc({"1007", "7", "2", "JOSE", "1", "", recusado, ""}),
                linhaFunc({"1008", "8", "2", "ANA", "2", "", recusado, ""})});
    ASSERT_TRUE(SaveFileFromStringList(caminho(pasta, "FUNC.CAD"), {"1"}));
    EXPECT_FALSE(ImporteFuncCAD());
    const QStringList antes = registros();
    ASSERT_EQ(antes.size(), 2);
    // The next export, cut in the middle of the first employee's flags.
    const QByteArray inteiro = QStringLiteral("%1\r\n%2\r\n")
                                   .arg(linhaFunc({"1007", "7", "2", "JOSE", "1", "", QString(QuantidadeOpcoesAcesso, u'0'), ""}),
                                        linhaFunc({"1008", "8", "2", "ANA", "2", "", recusado, ""}))
                                   .toLatin1();
    const qsizetype corte = inteiro.indexOf(QByteArray(QuantidadeOpcoesAcesso, '0')) + 10;
    QFile f(caminho(pasta, "FUNC.PEMU"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inteiro.left(corte));
    f.close();
    ASSERT_TRUE(SaveFileFromStringList(caminho(pasta, "FUNC.CAD"), {"1"}));
    EXPECT_FALSE(ImporteFuncCAD());
    EXPECT_EQ(registros(), antes) << "the employee after the cut is kept";
    RegPerfilAcessoFuncionario perfil;
    ASSERT_TRUE(ReturnPerfilAcesso_ByIndex(1, perfil));
    EXPECT_EQ(FlagsPerfilAcesso(perfil), recusado) << "no right granted by the cut field";
    EXPECT_TRUE(QFile::exists(caminho(pasta, "FUNC.CAD"))) << "the marker waits for the whole file";
    // Whole at last: taken.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inteiro);
    f.close();
    EXPECT_FALSE(ImporteFuncCAD());
    EXPECT_FALSE(QFile::exists(caminho(pasta, "FUNC.CAD")));
    ASSERT_TRUE(ReturnPerfilAcesso_ByIndex(1, perfil));
    EXPECT_EQ(FlagsPerfilAcesso(perfil), QString(QuantidadeOpcoesAcesso, u'0'));
}

}  // namespace
