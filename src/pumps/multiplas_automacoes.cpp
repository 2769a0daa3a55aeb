#include "pumps/multiplas_automacoes.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_arquivos.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "common/relogio.h"
#include "data/bd.h"
#include "data/erro_bd.h"
#include "data/placa_automacao_req_resp.h"
#include "pumps/comandos_automacao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

namespace {

const QString PrefixoLogRelay = QStringLiteral("Múltiplas automações thread: ");

// The moment a key carries after its last "-": the day number and the seconds of the day, 7
// digits each. Empty when it carries neither.
QString momentoDaChave(const QString& chave) {
    const int p = chave.lastIndexOf('-');
    const int dia = chave.mid(p + 1, 7).toInt();
    const int segundos = chave.mid(p + 8, 7).toInt();
    const QString texto = (dia > 0 ? DiaSerialToData(dia) : QString()) + ' ' + SegundosToHora(segundos);
    return texto.trimmed() == QLatin1String("00:00:00") ? QString() : texto;
}

// The module names the answer, but only as the key with one of the answers' extensions: a row
// of the database must never name a file outside the response folder.
bool respostaValida(const QString& arquivo, const QString& chave) {
    for (const char* ext : {".RET", ".OK", ".ERR"})
        if (arquivo == chave + QLatin1String(ext)) return true;
    return false;
}

}  // namespace

RelayMultiplasAutomacoes::RelayMultiplasAutomacoes(QString pastaRequisicao, QString pastaResposta)
    : req_(std::move(pastaRequisicao)), resp_(std::move(pastaResposta)) {}

void RelayMultiplasAutomacoes::registre(const QString& texto) const {
    if (log) log(PrefixoLogRelay + texto);
}

void RelayMultiplasAutomacoes::limpeSobras() const {
    ApagueArquivosMascara(caminho(req_, QStringLiteral("*.TTT")));
    ApagueArquivosMascara(caminho(resp_, QStringLiteral("*.RET")));
}

void RelayMultiplasAutomacoes::processe(Conexao& conexao, const QString& nome) {
    if (nome.contains(QLatin1String(".TTT")) || nome.contains(QLatin1String(".DIR"))) return;
    const QString chave = nome.section('.', 0, 0);
    const QDateTime agora = relogio().agora();
    QString momento = momentoDaChave(chave);
    if (momento.isEmpty()) momento = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    std::unique_ptr<TPlacaAutomacaoReqResp> r = TPlacaAutomacaoReqResp::CarreguePorChave(chave, &conexao);
    if (!r) {
        const int placa = chave.section('_', 0, 0).toInt();
        if (!chave.contains('_') || placa <= 0)
            throw ExcecaoBD(QStringLiteral("Impossível determinar o número da automação na chave: ") + nome);
        r = std::make_unique<TPlacaAutomacaoReqResp>(&conexao);
        r->Placa = TPlacaAutomacaoMain::ObterPorNumero(placa, &conexao);
        r->DATAHORA_REQUISICAO = momento;
        r->CHAVE = chave;
        r->REQ_FILE = nome;
        try {
            r->REQ = ArquivoToLista(caminho(req_, nome));
        } catch (const ErroArquivo& e) {
            throw ExcecaoBD(e.mensagem());
        }
        r->Grave();
        return;
    }
    if (!r->Respondida()) return;
    if (!respostaValida(r->RESP_FILE, chave))
        throw ExcecaoBD(QStringLiteral("Nome de arquivo de resposta inválido: \"") + r->RESP_FILE + '"');
    try {
        ListaToArquivo(caminho(resp_, r->RESP_FILE), r->RESP);
    } catch (const ErroArquivo& e) {
        throw ExcecaoBD(e.mensagem());
    }
    ApagueArquivo(caminho(req_, nome));
    // A key without its moment cannot tell its row from a later one of the same key.
    if (r->DATAHORA_REQUISICAO != momento) r->Apague();
}

void RelayMultiplasAutomacoes::ciclo(Conexao& conexao) {
    QStringList nomes;
    ListeArquivos(caminho(req_, QStringLiteral("*.*")), nomes);
    for (const QString& nome : nomes) {
        if (interrompido && interrompido()) return;
        try {
            processe(conexao, nome);
        } catch (const std::exception& e) {
            const auto* bd = dynamic_cast<const ExcecaoBD*>(&e);
            registre(QStringLiteral("Erro ao processar requisição: ") +
                     (bd ? bd->mensagem() : QString::fromUtf8(e.what())));
        }
    }
    try {
        TPlacaAutomacaoReqResp::ApagueAntigos(&conexao);
    } catch (const ExcecaoBD& e) {
        registre(e.mensagem());
    }
}

TMultiplasAutomacoesThread::TMultiplasAutomacoesThread(const QString& pastaRequisicao, const QString& pastaResposta)
    : relay_(pastaRequisicao, pastaResposta) {
    relay_.log = [](const QString& t) { frmMain().SystemLog(t); };
    relay_.interrompido = [this] { return isInterruptionRequested(); };
    relay_.limpeSobras();
}

TMultiplasAutomacoesThread::~TMultiplasAutomacoesThread() { pare(); }

void TMultiplasAutomacoesThread::pare() {
    requestInterruption();
    wait();
}

void TMultiplasAutomacoesThread::run() {
    while (!isInterruptionRequested()) {
        try {
            if (!conexao_ || !conexao_->conectada() || !BD().FB_ConexaoValida(conexao_.get())) {
                conexao_.reset();
                try {
                    conexao_ = BD().FB_ObterNovaConexaoAUT();
                } catch (const ExcecaoBD& e) {
                    throw ExcecaoBD(QStringLiteral("Erro ao CONECTAR ao banco de dados AUTOMAÇÃO: ") + e.mensagem());
                }
            }
            relay_.ciclo(*conexao_);
        } catch (const ExcecaoBD& e) {
            frmMain().SystemLog(PrefixoLogRelay + e.mensagem());
        }
        for (int i = 0; i < 10 && !isInterruptionRequested(); ++i) msleep(100);
    }
    // The private connection ends with the thread.
    conexao_.reset();
}

// ------------------------------------------------------------------ start-up

namespace {

std::unique_ptr<TMultiplasAutomacoesThread>& relayAtivo() {
    static std::unique_ptr<TMultiplasAutomacoesThread> t;
    return t;
}

// The boards not deleted, by number; board 1 brought back or made when there is none.
std::vector<int32_t> placasAtivas() {
    Conexao* conexao = &BD().IB_ConnectionAUT;
    std::vector<int32_t> numeros;
    TPlacaAutomacaoMain placas(conexao);
    placas.CarregarPorDelecao(false);
    while (!placas.FimDaLista()) {
        placas.LerRegistro();
        numeros.push_back(placas.NUMERO);
    }
    if (numeros.empty()) {
        std::unique_ptr<TPlacaAutomacaoMain> p = TPlacaAutomacaoMain::ObterPorNumero(1, conexao);
        if (!p) {
            p = std::make_unique<TPlacaAutomacaoMain>(conexao);
            p->NUMERO = 1;
        }
        p->DELETED = false;
        p->Gravar();
        numeros.push_back(1);
    }
    std::sort(numeros.begin(), numeros.end());
    return numeros;
}

}  // namespace

TMultiplasAutomacoesThread* threadMultiplasAutomacoes() { return relayAtivo().get(); }

void PareMultiplasAutomacoes() { relayAtivo().reset(); }

bool InicieMultiplasAutomacoes() {
    EstadoMain& e = frmMain();
    ConfigComandosAutomacao& c = configComandosAutomacao();
    relayAtivo() = std::make_unique<TMultiplasAutomacoesThread>(c.PastaRequisicao, c.PastaResposta);
    QString falha;
    try {
        c.NumeroAutomacaoPrincipal = 0;
        for (int32_t numero : placasAtivas()) {
            c.NumeroAutomacao = numero;
            if (c.NumeroAutomacaoPrincipal < 1) c.NumeroAutomacaoPrincipal = numero;
            if (!relayAtivo()->isRunning()) relayAtivo()->start();
            QString versao;
            if (ParadaSolicitada() || !Qevo_AddDir(versao) || !Qevo_ModuloAtivo()) {
                falha = QStringLiteral("O módulo responsável pela leitura das bombas número ") + QString::number(numero) +
                        QStringLiteral(" não está ativo!");
                MostreErro(QStringLiteral("Falha ao inicializar o módulo de múltiplas automações:\r") + falha);
                break;
            }
        }
    } catch (const ExcecaoBD& ex) {
        falha = ex.mensagem();
        MostreErro(QStringLiteral("Falha ao inicializar o módulo de múltiplas automações\rCertifique-se que o módulo "
                                  "automação tenha sido executado pelo menos uma vez com a versão atualizada antes de "
                                  "utilizar o PDV\rConsulte o log para mais detalhes da falha"));
    }
    if (!falha.isEmpty()) {
        PareMultiplasAutomacoes();
        e.SystemLog(QStringLiteral("Módulo múltiplas automações (tela principal): Falha ao inicializar: ") + falha);
        return false;
    }
    return true;
}

bool EnvieConfiguracoesAutomacao() {
    ConfigComandosAutomacao& c = configComandosAutomacao();
    QString versao;
    if (!c.MultiplasAutomacoes) {
        if (Qevo_AddDir(versao)) return true;
        frmMain().GravarLogMensal(QStringLiteral("Módulo de automação (atualização de dados): Falha ao enviar "
                                                 "configurações ao servidor de automação"));
        return false;
    }
    const int anterior = c.NumeroAutomacao;
    QStringList falhas;
    try {
        TPlacaAutomacaoMain placas(&BD().IB_ConnectionAUT);
        placas.CarregarPorDelecao(false);
        while (!placas.FimDaLista()) {
            placas.LerRegistro();
            c.NumeroAutomacao = placas.NUMERO;
            if (!Qevo_AddDir(versao)) falhas << QStringLiteral("placa %1 não respondeu").arg(placas.NUMERO);
        }
    } catch (const ExcecaoBD& ex) {
        falhas << ex.mensagem();
    }
    c.NumeroAutomacao = anterior;
    if (falhas.isEmpty()) return true;
    frmMain().GravarLogMensal(QStringLiteral("Módulo múltiplas automações (atualização de dados): Falha ao enviar "
                                             "configurações aos servidores de automação: ") +
                              falhas.join(QStringLiteral("; ")));
    return false;
}
