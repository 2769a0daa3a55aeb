#include "data/servidor_arquivo/cliente_arquivo.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/parada.h"
#include "common/trava_rede.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

std::function<void(bool, const QString&)>& painelEspera() {
    static std::function<void(bool, const QString&)> p;
    return p;
}

constexpr int IntervaloConsultaMs = 3;
// Every so many polls the answer is also looked for whatever the case of its name.
constexpr int ConsultasPorBuscaSemCaixa = 50;

bool graveRequisicaoTemporaria(const QString& temporario, const QString& texto) {
    QFile f(temporario);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = Codec::paraWin1252(texto);
    return f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace

void instalePainelEsperaServidor(std::function<void(bool, const QString&)> painel) {
    painelEspera() = std::move(painel);
}

bool painelEsperaServidorInstalado() { return bool(painelEspera()); }

bool EnvieRequisicaoArquivo(const QString& requisicao, int limiteSegundos, QStringList& respostas, bool comProgresso,
                            const QStringList& linhas) {
    EstadoMain& e = frmMain();
    EstadoServidorArquivo& s = estadoServidorArquivo();
    respostas.clear();
    const QString nome = requisicao.toUpper();
    const QString base = nome + u'_' + IdentificacaoRequisicao();
    if (!BaseRequisicaoValida(base)) {
        e.GravarLogNomeado(QStringLiteral("SERVER_PDV"), QStringLiteral("(CHAMADA: ") + nome +
                                                             QStringLiteral(") Nome de requisição inválido."));
        return false;
    }
    CriePastasServidorArquivo();
    if (painelEspera()) painelEspera()(true, QStringLiteral("LOCAL DO SERVIDOR: ") + PastaRequisicoesServidor());

    const QString temporario = caminho(PastaRequisicoesServidor(), base + QStringLiteral(".TTT"));
    const QString pedido = caminho(PastaRequisicoesServidor(), base + QStringLiteral(".ASK"));
    const QString resposta = caminho(PastaRespostasServidor(), base + QStringLiteral(".RET"));
    const QString progresso = caminho(PastaRespostasServidor(), base + QStringLiteral(".MSG"));
    // One id for every attempt of this call: a server that took the first one answers the
    // others from its kept answer instead of doing the request again.
    CabecalhoRequisicao c;
    c.nome = nome;
    c.nomeFantasia = e.NomeFantasia;
    c.serieECF = e.NumeroSerieECF;
    c.pdv = e.NumeroPDV;
    c.maquina = e.NomeMaquina;
    c.data = ReturnDataAtual();
    c.hora = ReturnHoraAtual();
    c.id = NovoIdRequisicao();
    QString texto = MonteCabecalhoRequisicao(c) + QStringLiteral("\r\n");
    for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
    // An answer left from an earlier run of this base is not this request's.
    QFile::remove(resposta);
    QFile::remove(progresso);

    bool resultado = false, mostrouProgresso = false;
    const qint64 limiteMs = qint64(limiteSegundos) * 1000;
    for (;;) {
        respostas.clear();
        QFile::remove(pedido);
        if (graveRequisicaoTemporaria(temporario, texto)) RenomeieArquivo(temporario, pedido);
        QElapsedTimer espera;
        espera.start();
        QString ultimoTexto, achada;
        for (int consulta = 1; espera.elapsed() <= limiteMs; ++consulta) {
            if (QFileInfo::exists(resposta)) {
                achada = resposta;
                break;
            }
            if (consulta % ConsultasPorBuscaSemCaixa == 0) {
                const QString outra = encontreArquivo(resposta);
                if (QFileInfo::exists(outra)) {
                    achada = outra;
                    break;
                }
            }
            if (ParadaSolicitada()) break;
            AguardeMilissegundos(IntervaloConsultaMs);
            if (comProgresso && QFileInfo::exists(progresso)) {
                const QString t = LeiaLinhaArquivo(progresso, 1);
                QFile::remove(progresso);
                if (!t.isEmpty() && t != ultimoTexto) {
                    e.ProcessandoAbrirSemBarra(t);
                    mostrouProgresso = true;
                    ultimoTexto = t;
                    espera.restart();
                }
            }
        }
        if (!achada.isEmpty()) {
            if (nome.contains(QLatin1String("SERVER_ATIVO"))) s.ExigirServidor = true;
            LeiaArquivoTexto(achada, respostas);
            QFile::remove(achada);
            resultado = true;
            break;
        }
        QFile::remove(pedido);
        e.GravarLogNomeado(QStringLiteral("SERVER_PDV"),
                           QStringLiteral("(CHAMADA: ") + nome +
                               QStringLiteral(") Tempo de espera por resposta do SERVIDOR esgotado (TIMEOUT)! Verifique "
                                              "se o SERVIDOR de PDVs está EM EXECUÇÃO e disponível na REDE!"));
        if (!s.ExigirServidor || ParadaSolicitada()) break;
        const QString aviso =
            QStringLiteral("Tempo de espera por resposta do SERVIDOR esgotado! Verifique se o SERVIDOR de PDVs está EM "
                           "EXECUÇÃO e disponível na REDE!\r\r") +
            (e.ParametroConfig ? QStringLiteral("Parâmetro \"/CONFIG\" ativado, acessando configurações...")
                               : QStringLiteral("Tecle ENTER quando pronto para tentar novamente..."));
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - SEM COMUNICAÇÃO COM O SERVIDOR."), aviso, bdOk, mrOk,
                                         4, 5, mrOk);
        respostas = {QStringLiteral("ERRO"),
                     QStringLiteral("TIME-OUT: Tempo máximo de espera pela resposta do SERVIDOR atingido!"),
                     QStringLiteral("Verifique se o servidor dos PDVs está ativo e pronto para responder por "
                                    "requisições e tente novamente.")};
        if (e.ParametroConfig || ParadaSolicitada()) break;
    }
    QFile::remove(pedido);
    QFile::remove(temporario);
    QFile::remove(resposta);
    if (painelEspera()) painelEspera()(false, {});
    if (mostrouProgresso) e.ProcessandoFechar();
    return resultado;
}

bool ServidorAtivo() {
    QStringList r;
    return EnvieRequisicaoArquivo(QStringLiteral("ASK_SERVER_ATIVO"), 5, r, false);
}

bool ConecteServidorArquivo() {
    EstadoMain& e = frmMain();
    EstadoServidorArquivo& s = estadoServidorArquivo();
    if (e.ModoServidorArquivo || s.EsteServidorArquivo) return false;
    if (ArquivoDisponivel(ArquivoControle(QStringLiteral("SERVER_PDV"), e.PastaPDV))) return false;
    e.ProcessandoAbrirSemBarra(QStringLiteral("Conectando ao servidor de dados, aguarde..."));
    s.ServidorArquivoDisponivel = ServidorAtivo();
    e.ProcessandoFechar();
    return s.ServidorArquivoDisponivel;
}

bool SoliciteDesligamento() {
    const EstadoServidorArquivo& s = estadoServidorArquivo();
    if (!s.ServidorArquivoDisponivel || s.EsteServidorArquivo) return false;
    QStringList r;
    return EnvieRequisicaoArquivo(QStringLiteral("ASK_SHUTDOWN_SERVER_"), 10, r, false) && !r.isEmpty() &&
           r.first() == u"OK";
}

QString RetorneMaquinaServidor() {
    QStringList campos;
    SepareCampos(DelimitadorCampos, LeiaLinhaArquivo(ArquivoNFOServidor(), 1), campos);
    return campos.size() > 4 ? campos[2] : QString();
}
