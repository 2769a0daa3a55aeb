// A station that closes shifts of the closing tests' station folder (fechamento_fixture.h), with
// an operator that answers Yes to every question and writes every message on a line of its own,
// on the station's shared engine:
//
//   pdv_fechamento_filho PASTA SERVIDOR MAQUINA passo TURNO NOME
//     closes the shift, killing itself (SIGKILL) when the closing reaches the step NOME; "fim N"
//     with the result when it gets to the end, "recusado" when the closing did not start.
//   pdv_fechamento_filho PASTA SERVIDOR MAQUINA queda TURNO NOME
//     closes the shift; when the closing first reaches the step NOME the disk of the PDV folder
//     fails (support/disco_proprio.h) and the closing goes on: "fim N" as above.
//   pdv_fechamento_filho PASTA SERVIDOR MAQUINA exportar TURNO NOME
//     exports the closed shift, killing itself when the export reaches the step NOME; "exportado
//     N" with the result when it gets to the end.
//   pdv_fechamento_filho PASTA SERVIDOR MAQUINA diferenca TURNO NOME
//     the same with the totalizer difference sold in its own coupon (each sale noted as a line of
//     EMITIDOS.TXT in the station folder).
//   pdv_fechamento_filho PASTA SERVIDOR MAQUINA pendentes
//     shows the open registers list as the program does, after the exports the closings still owe; "pendentes N"
//     with the number still owed.
//   pdv_fechamento_filho PASTA SERVIDOR MAQUINA resultado TURNO ARQUIVO
//     "resultado <line>" for each line of what the closed shift holds (Resultado), then "arquivo
//     <name> <size>" for the export file ARQUIVO of the share folder, its signature and its copy in
//     the history folder that are there.
//   pdv_fechamento_filho PASTA SERVIDOR MAQUINA corrida
//     for each line "fechar TURNO" on its input it runs the gate
//     and says "obtido" or "recusado <last message>", then on "continuar" closes the shift when it
//     was obtained ("fechado" or "falhou") and says "pronto"; on "dono TURNO" it says "dono" and
//     the holder of the shift's flag. The flags' clock runs the seconds RELOGIO_FLAGS.TXT of the
//     station folder holds ahead of the server's, as the test moves it.
#include "../cash/fechamento_fixture.h"

#include "closing/exportacao/exportacoes_pendentes.h"
#include "cash/exportacao/historico_caixas.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "closing/fechamento_caixa.h"
#include "data/regs_flags.h"
#include "closing/forms/frmformaspgto_detalharvalor.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "cash/lista_caixas.h"
#include "cash/servicos_caixa.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/motor_estacao.h"
#include "payment/frmconfirmacoes_fechamento.h"
#include "support/disco_proprio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

QString g_ultima;

void diga(const QString& linha) {
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

void anote(const QString& texto) {
    g_ultima = texto;
    g_ultima.replace(QLatin1Char('\r'), QLatin1Char(' '));
    diga(QStringLiteral("mensagem ") + g_ultima);
}

class OperadorFilho final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& pedido) override {
        anote(pedido.texto);
        return {pedido.tipo == TipoPedido::Pergunta || pedido.botoes.contains(QStringLiteral("&Sim")) ? int(mrYes)
                                                                                                       : int(mrOk),
                {}};
    }
    int exibaModal(QDialog& dialogo, const QString&) override {
        if (auto* d = dynamic_cast<TfrmMyTimerDialog*>(&dialogo)) anote(d->logica().mensagem());
        if (dynamic_cast<TfrmFormasPgto_DetalharValor*>(&dialogo)) return FixtureFechamento::DeclareValores(dialogo);
        if (dynamic_cast<TfrmConfirmacaoValorFechamento*>(&dialogo)) return FixtureFechamento::ConfirmeValor(dialogo);
        return mrOk;
    }
};

// The responsible employee of the station's shifts, for the export.
class CadastrosFilho final : public CadastrosCaixa {
public:
    bool bicos(QList<BicoCaixa>&) override { return false; }
    bool funcionarios(QList<FuncionarioCaixa>& lista) override {
        lista = {responsavel()};
        return true;
    }
    bool funcionarioPorIndice(int32_t indice, FuncionarioCaixa& f) override {
        f = responsavel();
        return indice == f.Index;
    }
    bool funcionarioPorCodigoPemu(int32_t codigoPemu, FuncionarioCaixa& f) override {
        f = responsavel();
        return codigoPemu == f.CodigoPemu;
    }
    int32_t indicePorCodigo(int32_t) override { return 0; }
    int32_t escolhaFuncionario(const QString&) override { return 0; }
    bool confiraSenha(int32_t, const QString&) override { return false; }
    bool verifiqueAcesso(int16_t, int32_t) override { return true; }

private:
    static FuncionarioCaixa responsavel() {
        FuncionarioCaixa f;
        f.Index = FixtureFechamento::Responsavel;
        f.Codigo = 1;
        f.CodigoPemu = 7;
        f.Nome = QStringLiteral("JOAO");
        return f;
    }
};

int feche(int32_t turno) {
    std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(turno);
    if (!f) {
        diga(QStringLiteral("recusado ") + g_ultima);
        return 0;
    }
    FixtureFechamento::DigiteEncerrantes(*f);
    const FechamentoCaixa::Fim fim = f->btnOkClick();
    diga(QStringLiteral("fim %1").arg(int(fim)));
    return fim == FechamentoCaixa::Fim::Fechado ? 0 : 6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    const bool corrida = a[4] == QLatin1String("corrida");
    if (!UseMotorDaEstacao(a[1])) return 2;
    EstadoMain& e = frmMain();
    e.definaPastas(a[1]);
    e.BancoServer = ConfigBancoDados();
    e.BancoServer.Path = a[2];
    e.NomeMaquina = a[3];
    e.NumeroPDV = a[3].right(2).toInt();
    OperadorFilho operador;
    instaleOperador(&operador);
    if (!BD().FB_IniciarBancoSERVER()) return 3;
    FixtureFechamento::InstaleConfiguracao();
    CadastrosFilho cadastros;
    instaleCadastrosCaixa(&cadastros);
    if (a[4] == QLatin1String("exportar")) {
        if (a.size() < 7) return 2;
        const QByteArray passo = a[6].toLatin1();
        instalePassoFechamentoCaixa([passo](const char* nome) {
            if (passo == nome) std::raise(SIGKILL);
        });
        diga(QStringLiteral("exportado %1").arg(int(ExporteCaixaRetaguarda(a[5].toInt()))));
        return 0;
    }
    if (a[4] == QLatin1String("resultado")) {
        if (a.size() < 7) return 2;
        for (const QString& l : FixtureFechamento::Resultado(a[5].toInt())) diga(QStringLiteral("resultado ") + l);
        for (const QString& arquivo : {e.PastaShare + a[6], e.PastaShare + a[6] + QStringLiteral(".SGN"),
                                       PastaHistoricoCaixas() + a[6], PastaHistoricoCaixas() + a[6] + QStringLiteral(".SGN")})
            if (QFileInfo(arquivo).isFile())
                diga(QStringLiteral("arquivo ") + QDir(e.PastaPrograma).relativeFilePath(arquivo) + ' ' +
                     QString::number(QFileInfo(arquivo).size()));
        return 0;
    }
    if (a[4] == QLatin1String("pendentes")) {
        // As the program shows the open registers list: the exports owed first.
        ConcluaExportacoesPendentes();
        ListaCaixasAbertos lista;
        lista.CarregueListaCaixasAbertos();
        diga(QStringLiteral("pendentes %1").arg(ExportacoesCaixaPendentes().size()));
        return 0;
    }
    if (a[4] == QLatin1String("diferenca")) {
        configFechamento().ImprimirCupomDiferencaEncerrantes = true;
        const QString emitidos = a[1] + QStringLiteral("EMITIDOS.TXT");
        servicosFechamento().EmitaCuponsDiferencaEncerrantes = [emitidos](int32_t turno, const QStringList& linhas) {
            FixtureFechamento::VendaDiferenca(turno, linhas);
            QFile f(emitidos);
            if (f.open(QIODevice::Append)) f.write(linhas.join(QString()).toUtf8() + "\n");
            return 0;
        };
    }
    if (a[4] == QLatin1String("queda")) {
        if (a.size() < 7) return 2;
        const QByteArray passo = a[6].toLatin1();
        instalePassoFechamentoCaixa([passo, pasta = e.PastaPDV, falhou = false](const char* nome) mutable {
            if (falhou || passo != nome) return;
            falhou = true;
            diga(DiscoProprio::FalheDiscoDaPasta(pasta) ? QStringLiteral("disco falhou") : QStringLiteral("disco inteiro"));
        });
        return feche(a[5].toInt());
    }
    if (!corrida) {
        if (a.size() < 7) return 2;
        const QByteArray passo = a[6].toLatin1();
        instalePassoFechamentoCaixa([passo](const char* nome) {
            if (passo == nome) std::raise(SIGKILL);
        });
        return feche(a[5].toInt());
    }
    const QString relogio = a[1] + QStringLiteral("RELOGIO_FLAGS.TXT");
    GanchosFlags ganchos;
    ganchos.agora = [relogio](Consulta& q) {
        QFile arquivo(relogio);
        const int64_t adiante = arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll().trimmed().toLongLong() : 0;
        return BD().FB_DataHoraServidor(q) + Valor::deInteiro(adiante);
    };
    instaleGanchosFlags(&ganchos);
    std::string linha;
    std::unique_ptr<FechamentoCaixa> f;
    while (std::getline(std::cin, linha)) {
        const QString comando = QString::fromStdString(linha).trimmed();
        if (comando.startsWith(QLatin1String("fechar "))) {
            g_ultima.clear();
            f = IniciarFechamentoCaixa(comando.mid(7).toInt());
            diga(f ? QStringLiteral("obtido") : QStringLiteral("recusado ") + g_ultima);
        } else if (comando.startsWith(QLatin1String("dono "))) {
            int64_t expiracao = 0;
            QString dono;
            FLAGS_Ler(ChaveExclusividadeFechamento(comando.mid(5).toInt()), expiracao, dono);
            diga(QStringLiteral("dono ") + dono);
        } else if (comando == QLatin1String("continuar")) {
            if (f) {
                FixtureFechamento::DigiteEncerrantes(*f);
                diga(f->btnOkClick() == FechamentoCaixa::Fim::Fechado ? QStringLiteral("fechado")
                                                                      : QStringLiteral("falhou ") + g_ultima);
                f.reset();
            }
            diga(QStringLiteral("pronto"));
        }
    }
    return 0;
}
