#include "pdvserver/arquivo/servidor_arquivo.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "pdvserver/arquivo/atendimento_lancamentos.h"
#include "pdvserver/arquivo/atendimentos_cupom.h"
#include "data/servidor_arquivo/requisicao_arquivo.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <cstring>

namespace {

std::function<void(const char*)>& passoServidorArquivoInstalado() {
    static std::function<void(const char*)> p;
    return p;
}

QString& idEmAtendimento() {
    static QString id;
    return id;
}

// The requests served, in the order their prefixes are compared.
constexpr const char* PrefixosServidor[] = {
    RequisicaoServidor::SaveCupomMain,     RequisicaoServidor::SaveCupomProdutos,
    RequisicaoServidor::SaveCaixasLancamentos, RequisicaoServidor::CupomMainNextCod,
    RequisicaoServidor::CuponsPorData,     RequisicaoServidor::CuponsPorIndice,
    RequisicaoServidor::ServidorAtivo,     RequisicaoServidor::Desligamento,
};

const QString NomeLogServidor = QStringLiteral("SERVER_PDV");
constexpr int MaximoPDVsConhecidos = 999;
// A .TTT older than this was left by a till that stopped while writing it.
constexpr qint64 IdadeTemporarioAbandonadoS = 300;

QString arquivoGuardado(const QString& base) { return caminho(PastaControleServidor(), base + QStringLiteral(".OK")); }
QString arquivoConhecidos() { return caminho(PastaControleServidor(), QStringLiteral("PDVS_CONHECIDOS.TXT")); }

bool guardeResposta(const QString& base, const QString& id, const QStringList& resposta) {
    const QString texto = QStringLiteral("ID=") + id + QStringLiteral("\r\n") + resposta.join(QStringLiteral("\r\n")) +
                          QStringLiteral("\r\n");
    return SubstituaArquivo(arquivoGuardado(base), Codec::paraWin1252(texto));
}

bool leiaGuardada(const QString& base, QString& id, QStringList& resposta) {
    QStringList linhas;
    if (LeiaArquivoTexto(arquivoGuardado(base), linhas) != LeituraArquivo::Ok || linhas.isEmpty()) return false;
    if (!linhas.first().startsWith(QLatin1String("ID="))) return false;
    id = linhas.first().mid(3);
    resposta = linhas.mid(1);
    return true;
}

bool requisicaoGuardavel(const char* prefixo) {
    return prefixo != RequisicaoServidor::ServidorAtivo && prefixo != RequisicaoServidor::Desligamento;
}

}  // namespace

struct ServidorArquivoPDV::Requisicao {
    QString nome, base, x;
    const char* prefixo = nullptr;
    CabecalhoRequisicao cabecalho;
    QStringList linhas;
};

void instalePassoServidorArquivo(std::function<void(const char*)> p) { passoServidorArquivoInstalado() = std::move(p); }
void PassoServidorArquivo(const char* passo) {
    if (passoServidorArquivoInstalado()) passoServidorArquivoInstalado()(passo);
}
QString LeiaIdRequisicaoEmAtendimento() { return idEmAtendimento(); }

ServidorArquivoPDV::ServidorArquivoPDV(QObject* pai) : QObject(pai) {}

ServidorArquivoPDV::~ServidorArquivoPDV() { PareServidor(); }

QString ServidorArquivoPDV::ArquivoNFO() { return ArquivoNFOServidor(); }

bool ServidorArquivoPDV::InicieServidor() {
    EstadoMain& e = frmMain();
    if (ativo_) return true;
    if (!CriePastasServidorArquivo()) return false;
    // The lock lies beside the request folders, which every candidate server shares.
    OpcoesTravaRede o;
    o.pasta = e.PastaPDV;
    if (!e.TravarArquivoControle(QStringLiteral("SERVER_PDV"), o)) return false;
    ativo_ = true;
    dataInicio_ = ReturnDataAtual();
    horaInicio_ = ReturnHoraAtual();
    QString nfo;
    for (const QString& campo : {dataInicio_, horaInicio_, e.NomeMaquina, e.NomeFantasia, e.IdentificacaoPDV})
        nfo += DelimitadorCampos + campo + DelimitadorCampos;
    SubstituaArquivo(ArquivoNFO(), Codec::paraWin1252(nfo + QStringLiteral("\r\n")));

    // Half-written answers and stale progress texts go; pending requests stay and are served,
    // since their tills may still be waiting.
    const QDir respostas(PastaRespostasServidor());
    for (const QString& n : respostas.entryList({QStringLiteral("*.ASK"), QStringLiteral("*.MSG")}, QDir::Files))
        QFile::remove(respostas.filePath(n));
    // A request still being written (.TTT) is abandoned only once it has stayed unchanged for a
    // while on this process's monotonic clock: its date is another machine's clock, or a clock
    // stepped since, and cannot tell its age.
    temporarios_.clear();
    const QDir requisicoes(PastaRequisicoesServidor());
    for (const QFileInfo& f : requisicoes.entryInfoList({QStringLiteral("*.TTT")}, QDir::Files))
        temporarios_.insert(f.filePath(), {f.size(), f.lastModified(), relogio().milissegundos()});
    recupereInterrompidos();
    carreguePDVsConhecidos();
    estadoServidorArquivo().ServidorArquivoDisponivel = true;
    estadoServidorArquivo().EsteServidorArquivo = true;
    return true;
}

void ServidorArquivoPDV::PareServidor() {
    if (!ativo_) return;
    ativo_ = false;
    if (varredura_) varredura_->stop();
    if (reinicio_) reinicio_->stop();
    delete monitor_;
    monitor_ = nullptr;
    frmMain().LiberarArquivoControle(QStringLiteral("SERVER_PDV"), frmMain().PastaPDV);
    estadoServidorArquivo().ServidorArquivoDisponivel = false;
    estadoServidorArquivo().EsteServidorArquivo = false;
}

bool ServidorArquivoPDV::InicieMonitoramento() {
    if (!reinicio_) {
        reinicio_ = new QTimer(this);
        reinicio_->setInterval(IntervaloReinicioMonitorMs);
        connect(reinicio_, &QTimer::timeout, this, [this] {
            if (monitor_) {
                monitor_->removePaths(monitor_->directories());
                monitor_->addPath(PastaRequisicoesServidor());
            }
            AtendaRequisicoes();
        });
        varredura_ = new QTimer(this);
        varredura_->setInterval(IntervaloVarreduraMs);
        connect(varredura_, &QTimer::timeout, this, &ServidorArquivoPDV::AtendaRequisicoes);
    }
    reinicio_->start();
    varredura_->start();
    if (!monitor_) {
        monitor_ = new QFileSystemWatcher(this);
        connect(monitor_, &QFileSystemWatcher::directoryChanged, this, &ServidorArquivoPDV::AtendaRequisicoes);
    }
    if (monitor_->directories().isEmpty() && !monitor_->addPath(PastaRequisicoesServidor())) {
        MostreMensagem(QStringLiteral("Erro ao iniciar serviço de monitoramento de requisições!"));
        return false;
    }
    return true;
}

void ServidorArquivoPDV::AtendaRequisicoes() {
    if (!ativo_) return;
    // A watch or timer event that arrives while a scan runs (a handler may wait with the event
    // loop running) asks for one more scan after it, instead of a scan inside the scan.
    if (ocupado_) {
        pendente_ = true;
        return;
    }
    ocupado_ = true;
    do {
        pendente_ = false;
        try {
            varra();
        } catch (...) {
            frmMain().GravarLogNomeado(NomeLogServidor, QStringLiteral("Erro inesperado ao atender requisições."));
        }
    } while (pendente_ && ativo_ && !desligar_);
    ocupado_ = false;
    if (desligar_) emit desligamentoPedido();
}

void ServidorArquivoPDV::descarteTemporariosAbandonados() {
    for (auto it = temporarios_.begin(); it != temporarios_.end();) {
        const QFileInfo f(it.key());
        if (!f.exists()) {
            it = temporarios_.erase(it);
            continue;
        }
        if (f.size() != it->tamanho || f.lastModified() != it->modificado) {
            *it = {f.size(), f.lastModified(), relogio().milissegundos()};
            ++it;
            continue;
        }
        if (relogio().milissegundos() - it->visto <= IdadeTemporarioAbandonadoS * 1000) {
            ++it;
            continue;
        }
        QFile::remove(it.key());
        frmMain().GravarLogNomeado(NomeLogServidor, QStringLiteral("Requisição incompleta abandonada apagada: ") +
                                                        f.fileName());
        it = temporarios_.erase(it);
    }
}

void ServidorArquivoPDV::varra() {
    if (!temporarios_.isEmpty()) descarteTemporariosAbandonados();
    const QDir pasta(PastaRequisicoesServidor());
    QStringList nomes;
    for (const QString& n : pasta.entryList(QDir::Files, QDir::Name))
        if (n.startsWith(QLatin1String("ASK_"), Qt::CaseInsensitive) && n.endsWith(QLatin1String(".ASK"), Qt::CaseInsensitive))
            nomes << n;
    if (nomes.isEmpty()) return;
    emit processando(true);
    for (const QString& nome : nomes) {
        if (!ativo_) break;
        const QString maiusculo = nome.toUpper();
        for (const char* prefixo : PrefixosServidor) {
            if (!maiusculo.startsWith(QLatin1String(prefixo))) continue;
            atenda(nome, prefixo);
            break;
        }
    }
    emit processando(false);
}

void ServidorArquivoPDV::descarte(const QString& nome, const QString& motivo) {
    QFile::remove(caminho(PastaRequisicoesServidor(), nome));
    QString mostrado = nome.left(TamanhoMaximoBase);
    for (QChar& c : mostrado)
        if (c.unicode() < 32) c = u'?';
    frmMain().GravarLogNomeado(NomeLogServidor, QStringLiteral("Requisição descartada (") + motivo + QStringLiteral("): ") +
                                                    mostrado);
}

void ServidorArquivoPDV::atenda(const QString& nome, const char* prefixo) {
    QElapsedTimer tempo;
    tempo.start();
    Requisicao r;
    r.nome = nome;
    r.prefixo = prefixo;
    r.base = nome.left(nome.size() - 4);
    const QString arquivo = caminho(PastaRequisicoesServidor(), nome);
    // Only names of the agreed characters are acted on: nothing taken from a request file ever
    // names a path of its own.
    if (!BaseRequisicaoValida(r.base)) {
        descarte(nome, QStringLiteral("nome inválido"));
        return;
    }
    r.x = r.base.mid(int(std::strlen(prefixo)));
    if (QFileInfo(arquivo).size() > TamanhoMaximoRequisicao) {
        descarte(nome, QStringLiteral("tamanho acima do limite"));
        GraveRespostaServidor(r.base, {QStringLiteral("ERRO (SERVER)"), QStringLiteral("Requisição inválida!")});
        return;
    }
    // Gone meanwhile: its till gave up on it.
    if (LeiaArquivoTexto(arquivo, r.linhas) != LeituraArquivo::Ok) return;
    r.cabecalho = LeiaCabecalhoRequisicao(r.linhas.value(0));
    ultima_ = nome;
    idEmAtendimento() = r.cabecalho.id;

    const bool lancamento = prefixo == RequisicaoServidor::SaveCaixasLancamentos;
    if (lancamento) {
        // A journal left by a stop that could not be settled at the start is settled first.
        QString id;
        QStringList resposta;
        const SituacaoDiario s = ResolvaDiarioLancamento(r.base, id, resposta);
        if (s == SituacaoDiario::Indefinido) {
            idEmAtendimento().clear();
            return;  // tried again at the next scan
        }
        if (s == SituacaoDiario::Gravado) {
            guardeResposta(r.base, id, resposta);
            RemovaDiarioLancamento(r.base);
        }
    }
    if (respondaGuardada(r)) {
        RegistreAtendimento(r, true, tempo.elapsed());
        idEmAtendimento().clear();
        return;
    }

    AtendimentoArquivo a;
    QStringList companheiros;
    if (prefixo == RequisicaoServidor::SaveCupomMain) {
        a = BDE_SAVECupomMAIN(r.x);
        companheiros << ArquivoRegistroCupomRequisicao(r.x);
    } else if (prefixo == RequisicaoServidor::SaveCupomProdutos) {
        a = BDE_SAVECupomPRODUTOS(r.x);
        companheiros << ArquivoRegistroItensRequisicao(r.x);
    } else if (lancamento) {
        a = AtendaSaveCaixasLancamentos(r.base, r.x);
        companheiros << ArquivoRegistroLancamentoRequisicao(r.x);
    } else if (prefixo == RequisicaoServidor::CupomMainNextCod) {
        a = BDE_ReturnNovoIndexFieldCupom();
    } else if (prefixo == RequisicaoServidor::CuponsPorData) {
        a = BDE_ReturnCuponsFiscaisEmitidos(r.base, r.linhas);
    } else if (prefixo == RequisicaoServidor::CuponsPorIndice) {
        a = BDE_ReturnCuponsFiscaisEmitidos_ByIndexField(r.base, r.linhas);
    } else if (prefixo == RequisicaoServidor::ServidorAtivo) {
        registrePDVConhecido(r);
        a = {0, {QStringLiteral("OK")}};
    } else if (prefixo == RequisicaoServidor::Desligamento) {
        // Anyone who can write the shared folder could drop this file: only a till that
        // announced itself to this server, by its name, number and machine, stops it.
        if (pdvConhecido(r)) {
            a = {0, {QStringLiteral("OK")}};
            desligar_ = true;
        } else {
            a = {1, {QStringLiteral("ERRO (SERVER)"),
                     QStringLiteral("Pedido de desligamento recusado: terminal não identificado pelo servidor.")}};
            frmMain().GravarLogNomeado(NomeLogServidor,
                                       QStringLiteral("Pedido de desligamento recusado: ") + r.base +
                                           QStringLiteral(" PDV ") + QString::number(r.cabecalho.pdv) +
                                           QStringLiteral(" estação ") + r.cabecalho.maquina);
        }
    }
    PassoServidorArquivo("atendida");
    if (a.sucesso() && requisicaoGuardavel(prefixo) && !r.cabecalho.id.isEmpty()) guardeResposta(r.base, r.cabecalho.id, a.resposta);
    respondaEConclua(r, a.resposta, companheiros);
    if (lancamento) RemovaDiarioLancamento(r.base);
    RegistreAtendimento(r, a.sucesso(), tempo.elapsed());
    idEmAtendimento().clear();
}

bool ServidorArquivoPDV::respondaGuardada(const Requisicao& r) {
    if (r.cabecalho.id.isEmpty() || !requisicaoGuardavel(r.prefixo)) return false;
    QString id;
    QStringList resposta;
    if (!leiaGuardada(r.base, id, resposta) || id != r.cabecalho.id) return false;
    QStringList companheiros;
    if (r.prefixo == RequisicaoServidor::SaveCupomMain) companheiros << ArquivoRegistroCupomRequisicao(r.x);
    else if (r.prefixo == RequisicaoServidor::SaveCupomProdutos) companheiros << ArquivoRegistroItensRequisicao(r.x);
    else if (r.prefixo == RequisicaoServidor::SaveCaixasLancamentos)
        companheiros << ArquivoRegistroLancamentoRequisicao(r.x);
    respondaEConclua(r, resposta, companheiros);
    return true;
}

void ServidorArquivoPDV::respondaEConclua(const Requisicao& r, const QStringList& resposta,
                                          const QStringList& companheiros) {
    // The request stays until its answer is on the disk: a server stopped in between serves it
    // again (from the kept answer, or idempotently) at its next start.
    if (!GraveRespostaServidor(r.base, resposta)) {
        frmMain().GravarLogNomeado(NomeLogServidor, QStringLiteral("Erro ao gravar a resposta de ") + r.base);
        return;
    }
    PassoServidorArquivo("respondida");
    for (const QString& c : companheiros) QFile::remove(encontreArquivo(c));
    QFile::remove(caminho(PastaRequisicoesServidor(), r.nome));
}

void ServidorArquivoPDV::RegistreAtendimento(const Requisicao& r, bool sucesso, qint64 ms) {
    LinhaAtendimento l;
    l.data = ReturnDataAtual();
    l.hora = ReturnHoraAtual();
    l.requisicao = QStringLiteral("NÃO IDENTIFICADA");
    const CabecalhoRequisicao& c = r.cabecalho;
    if (c.campos > 6) {
        l.identificada = true;
        l.requisicao = c.nome;
        l.pdv = QString::number(c.pdv);
        l.serieECF = c.serieECF;
        l.estacao = c.maquina;
        l.tempo = QString::number(ms) + QStringLiteral(" ms");
        l.sucesso = sucesso;
        l.resultado = sucesso ? QStringLiteral("SUCESSO") : QStringLiteral("ERRO");
        ++atendidas_;
    }
    log_.prepend(l);
    while (log_.size() > MaximoLinhasLog) log_.removeLast();
    emit atendimentoRegistrado();
}

void ServidorArquivoPDV::recupereInterrompidos() {
    const QDir pasta(PastaControleServidor());
    for (const QString& n : pasta.entryList({QStringLiteral("*.JRN")}, QDir::Files)) {
        const QString base = n.left(n.size() - 4);
        QString id;
        QStringList resposta;
        if (ResolvaDiarioLancamento(base, id, resposta) != SituacaoDiario::Gravado) continue;
        // The entry went in before the stop: its answer is kept for the till's request (still
        // pending, or sent again), and given at once when the request is gone already.
        if (!guardeResposta(base, id, resposta)) continue;
        const bool pendente =
            QFileInfo::exists(encontreArquivo(caminho(PastaRequisicoesServidor(), base + QStringLiteral(".ASK"))));
        if (!pendente && !QFileInfo::exists(caminho(PastaRespostasServidor(), base + QStringLiteral(".RET"))))
            GraveRespostaServidor(base, resposta);
        RemovaDiarioLancamento(base);
        frmMain().GravarLogNomeado(NomeLogServidor,
                                   QStringLiteral("Lançamento de caixa gravado antes da interrupção: ") + base);
    }
}

void ServidorArquivoPDV::carreguePDVsConhecidos() {
    QStringList linhas;
    if (LeiaArquivoTexto(arquivoConhecidos(), linhas) != LeituraArquivo::Ok) return;
    for (const QString& l : linhas)
        if (!l.isEmpty() && conhecidos_.size() < MaximoPDVsConhecidos) conhecidos_.insert(l);
}

namespace {
// The shutdown's name ends in "_", so its base holds one more "_" before the till's part.
QString chavePDVConhecido(QString x, const CabecalhoRequisicao& c) {
    while (x.startsWith(u'_')) x.remove(0, 1);
    return x.toUpper() + u'|' + QString::number(c.pdv) + u'|' + c.maquina.toUpper();
}
}  // namespace

void ServidorArquivoPDV::registrePDVConhecido(const Requisicao& r) {
    if (r.cabecalho.campos < 7 || r.cabecalho.pdv < 1) return;
    const QString chave = chavePDVConhecido(r.x, r.cabecalho);
    if (conhecidos_.contains(chave) || conhecidos_.size() >= MaximoPDVsConhecidos) return;
    conhecidos_.insert(chave);
    anexeLinhaNomeExato(arquivoConhecidos(), chave);
}

bool ServidorArquivoPDV::pdvConhecido(const Requisicao& r) const {
    return r.cabecalho.campos >= 7 && conhecidos_.contains(chavePDVConhecido(r.x, r.cabecalho));
}
