#include "partners/exchange/troca_auxiliar.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/desktop.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/processos.h"
#include "common/relogio.h"
#include "common/valores.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace partners {

namespace {

// A reply is a partner's answer: bounded before it is read.
constexpr qint64 LimiteRetorno = 4 << 20;

bool usaDIDURIDID(UsuarioAuxiliar u) { return u == UsuarioAuxiliar::Zumpy; }

QString nomeJar(UsuarioAuxiliar u) {
    return usaDIDURIDID(u) ? QStringLiteral("DIDURIDID.jar") : QStringLiteral("PEMUNET.jar");
}

QString nomeJarMaiusculo(UsuarioAuxiliar u) {
    return usaDIDURIDID(u) ? QStringLiteral("DIDURIDID.JAR") : QStringLiteral("PEMUNET.JAR");
}

QString nomeLogAuxiliar(UsuarioAuxiliar u) {
    return usaDIDURIDID(u) ? QStringLiteral("DIDURIDID.LOG") : QStringLiteral("PEMUNET.LOG");
}

QString acao(UsuarioAuxiliar u) {
    switch (u) {
    case UsuarioAuxiliar::Cashback: return QStringLiteral("HTTPS_JSON");
    case UsuarioAuxiliar::CarteiraDigital: return QStringLiteral("CARTEIRA_DIGITAL_ITAU");
    case UsuarioAuxiliar::CupomDesconto:
    case UsuarioAuxiliar::Reabastecimento: return QStringLiteral("HTTP_POST");
    case UsuarioAuxiliar::Zumpy: return QStringLiteral("HTTPS_POST");
    }
    return {};
}

QString paresCabecalho(const QList<QPair<QString, QString>>& pares) {
    QStringList l;
    for (const auto& [nome, valor] : pares) l << nome + u'=' + valor;
    return l.join(u'&');
}

QString tf(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

// The messages of each user's failures.
QString mensagemSemArquivo(UsuarioAuxiliar u) {
    if (u == UsuarioAuxiliar::Cashback || u == UsuarioAuxiliar::CarteiraDigital)
        return QStringLiteral("Erro em disco ao criar arquivo de resposta! Verifique o espaço disponível em disco.");
    return QStringLiteral(
        "Erro em disco ao criar arquivo de resposta! Verifique o espaço disponível em disco e tente novamente. Se o "
        "problema persistir, entre em contato com a administração ou com o responsável pela informática.");
}

QString mensagemSemConexao(UsuarioAuxiliar u) {
    if (u == UsuarioAuxiliar::Cashback || u == UsuarioAuxiliar::CarteiraDigital)
        return QStringLiteral("SEM CONEXÃO COM A INTERNET! Verifique as conexões.");
    return QStringLiteral(
        "SEM CONEXÃO COM A INTERNET! Verifique as conexões e tente novamente. Se o problema persistir, entre em contato "
        "com a administração ou com o responsável pela informática.");
}

QString mensagemCodigoDesconhecido(UsuarioAuxiliar u, int codigo) {
    const QString inicio = QStringLiteral("Código de retorno desconhecido: ") + QString::number(codigo);
    const QString log = u'"' + frmMain().PastaPrograma + nomeLogAuxiliar(u) + u'"';
    switch (u) {
    case UsuarioAuxiliar::CarteiraDigital: return inicio;
    case UsuarioAuxiliar::Cashback:
        return inicio + QStringLiteral(". Os detalhes do retorno encontram-se no arquivo de LOG: ") + log;
    default: return inicio + QStringLiteral(". Entre em contato com a Pemu Sistemas para análise do LOG ") + log;
    }
}

QString comandoDoUsuario(UsuarioAuxiliar u, const ConfiguracaoAuxiliar& c) {
    const QString comando = usaDIDURIDID(u) ? c.comandoDIDURIDID : c.comandoPEMUNET;
    return comando.trimmed().isEmpty() ? ComandoAuxiliarPadrao() : comando;
}

// The helper is there: the jar the command names, else the program itself.
bool auxiliarPresente(const QStringList& comando) {
    if (comando.isEmpty()) return false;
    for (const QString& parte : comando)
        if (parte.endsWith(QLatin1String(".jar"), Qt::CaseInsensitive))
            return QFileInfo::exists(QDir(frmMain().PastaPrograma).absoluteFilePath(parte));
    const QString programa = comando.first();
    if (QFileInfo(programa).isAbsolute()) return QFileInfo(programa).isExecutable();
    return !QStandardPaths::findExecutable(programa).isEmpty();
}

ResultadoAuxiliar falha(const QString& mensagem) { return {false, mensagem}; }

// A key in the processing window, confirmed by the operator, gives the wait up.
bool operadorDesistiu() {
    if (!frmMain().ProcessandoTeclaPressionada()) return false;
    return MostreDialogoMensagem(QStringLiteral("ESC pressionado"), QStringLiteral("Deseja abortar o processo?"), mtConfirmation,
                                 0, mrNo, mbYes | mbNo) == mrYes;
}

// The processing window stays up while the till waits for the helper.
struct JanelaEspera {
    JanelaEspera() { frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Aguardando resposta do servidor, ESC para cancelar...")); }
    ~JanelaEspera() { frmMain().ProcessandoFechar(); }
};

ResultadoAuxiliar envie(UsuarioAuxiliar usuario, const RequisicaoAuxiliar& r) {
    const ConfiguracaoAuxiliar& cfg = r.configuracao ? *r.configuracao : configuracaoAuxiliar();
    const EstadoMain& m = frmMain();
    // Owner-only folder, removed with whatever is left in it when the exchange ends.
    const QString temporaria = cfg.pastaTemporaria.isEmpty() ? QDir::tempPath() : cfg.pastaTemporaria;
    QTemporaryDir privada(temporaria + QStringLiteral("/pdv-auxiliar-XXXXXX"));
    if (!privada.isValid()) return falha(QStringLiteral("Impossível gravar o arquivo de parâmetros no caminho: ") + temporaria);
    QFile::setPermissions(privada.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString base = privada.filePath(ValorToTextoLivre(ReturnSegundosAgora()) +
                                          QString::number(relogio().milissegundos()));
    const QString arqJ = base + QStringLiteral(".J");
    const QString arqR = base + QStringLiteral(".R");
    QFile::remove(arqJ);
    QFile::remove(arqR);
    QFile::remove(base + QStringLiteral(".C"));
    // A reply of an earlier call must never be read as this one's.
    QFile::remove(r.arquivoResposta);

    QByteArray conteudo;
    for (const QString& linha : LinhasRequisicaoAuxiliar(usuario, r)) conteudo += Codec::paraWin1252(linha) + "\r\n";
    {
        QSaveFile f(arqJ);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit())
            return falha(QStringLiteral("Impossível gravar o arquivo de parâmetros no caminho: ") + arqJ);
        QFile::setPermissions(arqJ, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString verificacao = TextoVerificacaoRequisicao(conteudo);

    QStringList comando = QProcess::splitCommand(comandoDoUsuario(usuario, cfg));
    if (!auxiliarPresente(comando))
        return falha(QStringLiteral("Arquivo ") + nomeJarMaiusculo(usuario) + QStringLiteral(" não existe"));

    auto processo = std::make_unique<QProcess>();
    processo->setProgram(comando.takeFirst());
    processo->setArguments(comando << base << verificacao);
    processo->setWorkingDirectory(m.PastaPrograma);
    processo->setProcessChannelMode(QProcess::ForwardedChannels);
    PrepareProcessoFilho(*processo);
    processo->start();
    const bool iniciou = processo->waitForStarted(10000);
    // The helper goes when the exchange ends, answered or not.
    struct Encerre {
        QProcess& p;
        ~Encerre() {
            if (p.state() != QProcess::NotRunning) EncerreProcesso(p);
        }
    } encerre{*processo};
    if (!iniciou && usuario == UsuarioAuxiliar::CarteiraDigital)
        return falha(QStringLiteral("Falha ao executar(winexec) o arquivo PEMUNET.jar: ") + processo->errorString());

    // The helper takes the request by removing it.
    const QString naoExecutado = QStringLiteral("Arquivo ") + nomeJarMaiusculo(usuario) +
                                 QStringLiteral(" não foi executado, verifique se o Java está instalado em seu computador");
    // Given up by the operator: the helper is ended and the private folder removed on the way out.
    const QString cancelado = QStringLiteral("Programa ") + nomeJar(usuario) +
                              QStringLiteral(" sem resposta: comunicação cancelada pelo operador.");
    const JanelaEspera janela;
    for (int i = 0; i < cfg.olhadasTomada && QFileInfo::exists(arqJ); ++i) {
        AguardeMilissegundos(cfg.intervaloTomadaMs);
        if (!QFileInfo::exists(arqJ)) break;
        if (operadorDesistiu()) return falha(cancelado);
    }
    if (QFileInfo::exists(arqJ)) {
        AguardeMilissegundos(cfg.intervaloTomadaMs);
        if (QFileInfo::exists(arqJ)) return falha(naoExecutado);
    }

    int codigo = CodigoProgressoAuxiliar(LeiaLinhaArquivo(arqR, 2));
    const int olhadas = std::max(1, cfg.limiteProgressoS * 1000 / std::max(1, cfg.intervaloProgressoMs));
    for (int i = 0; codigo == 0 && i < olhadas; ++i) {
        const bool vivo = processo->state() != QProcess::NotRunning;
        AguardeMilissegundos(cfg.intervaloProgressoMs);
        if (operadorDesistiu()) return falha(cancelado);
        codigo = CodigoProgressoAuxiliar(LeiaLinhaArquivo(arqR, 2));
        // A helper that ended without a code will never write one.
        if (codigo == 0 && !vivo) break;
    }
    if (codigo == 0)
        return falha(QStringLiteral("Programa ") + nomeJar(usuario) + QStringLiteral(" sem resposta após ") +
                     QString::number(cfg.limiteProgressoS) + QStringLiteral(" segundos."));
    if (codigo == 1) {
        if (!QFileInfo::exists(r.arquivoResposta)) return falha(mensagemSemArquivo(usuario));
        return {true, {}};
    }
    if (codigo == 3) return falha(mensagemSemConexao(usuario));
    return falha(mensagemCodigoDesconhecido(usuario, codigo));
}

}  // namespace

QString ArquivoRespostaExclusivo(const QString& pasta, const QString& nome) {
    static std::atomic<quint64> sequencia{0};
    const QFileInfo i(nome);
    const QString sufixo = i.suffix().isEmpty() ? QString() : QStringLiteral(".") + i.suffix();
    return caminho(pasta, i.completeBaseName() + u'_' + QString::number(QCoreApplication::applicationPid()) + u'_' +
                              QString::number(++sequencia) + sufixo);
}

ConfiguracaoAuxiliar& configuracaoAuxiliar() {
    static ConfiguracaoAuxiliar c;
    return c;
}

QString ComandoAuxiliarPadrao() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pdv-auxiliar-parceiros"));
}

void CarregueConfiguracaoAuxiliar(const QStringList& configIni) {
    static const QString secao = QStringLiteral("Parceiros - Configuracoes");
    ConfiguracaoAuxiliar& c = configuracaoAuxiliar();
    c = ConfiguracaoAuxiliar{};
    c.comandoPEMUNET = LeiaINIOriginal(secao, QStringLiteral("ComandoPEMUNET"), configIni).trimmed();
    c.comandoDIDURIDID = LeiaINIOriginal(secao, QStringLiteral("ComandoDIDURIDID"), configIni).trimmed();
    bool ok = false;
    const int limite = LeiaINI(secao, QStringLiteral("LimiteAuxiliarSegundos"), configIni).toInt(&ok);
    if (ok && limite > 0) c.limiteProgressoS = limite;
}

QStringList LinhasRequisicaoAuxiliar(UsuarioAuxiliar usuario, const RequisicaoAuxiliar& r) {
    QStringList l;
    l << QStringLiteral("ACTION=") + acao(usuario) << QStringLiteral("ARQ_RESP_LOCATION=") + r.arquivoResposta
      << QStringLiteral("URL=") + r.url
      // One line: a line end inside the body would end the key.
      << QStringLiteral("PARAMETROS=") + QString(r.parametros).replace(u'\r', u' ').replace(u'\n', u' ');
    switch (usuario) {
    case UsuarioAuxiliar::Cashback:
        l << QStringLiteral("PARAMETROS_HEADER=") + paresCabecalho(r.cabecalhos) << QStringLiteral("METHOD=") + r.metodo;
        break;
    case UsuarioAuxiliar::CarteiraDigital:
        l << QStringLiteral("PARAMETROS_HEADER=") + paresCabecalho(r.cabecalhos) << QStringLiteral("METHOD=") + r.metodo
          << QStringLiteral("CERTIFICADO_CAMINHO=CDI.p12") << QStringLiteral("CERTIFICADO_SENHA=") + r.senhaCertificado;
        break;
    case UsuarioAuxiliar::CupomDesconto:
        l << QStringLiteral("AUTHORIZATION=") + r.autorizacao
          << QStringLiteral("PARAMETROS_HEADER=Content-Type=application/x-www-form-urlencoded; charset=UTF-8");
        break;
    case UsuarioAuxiliar::Reabastecimento:
        l << QStringLiteral("PARAMETROS_HEADER=Authorization=Bearer ") + r.tokenPortador;
        break;
    case UsuarioAuxiliar::Zumpy: break;
    }
    l << QStringLiteral("TITULO=") + r.titulo << QStringLiteral("MSG=") + r.mensagem
      << QStringLiteral("CANCEL=") + tf(r.podeCancelar) << QStringLiteral("ONTOP=") + tf(r.noTopo)
      << QStringLiteral("BARRA_WIN=") + tf(r.barraWindows);
    // The resupply posting always writes its position, 0 when none.
    const bool posicao = usuario == UsuarioAuxiliar::Reabastecimento;
    if (r.left > 0 || posicao) l << QStringLiteral("LEFT=") + QString::number(qMax(0, r.left));
    if (r.top > 0 || posicao) l << QStringLiteral("TOP=") + QString::number(qMax(0, r.top));
    return l;
}

int CodigoProgressoAuxiliar(const QString& linha2) {
    if (!linha2.contains(QLatin1String("MSG="))) return 0;
    bool ok = false;
    const int codigo = linha2.mid(linha2.indexOf(u'=') + 1).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

ResultadoAuxiliar EnvieRequisicaoPEMUNET(UsuarioAuxiliar usuario, const RequisicaoAuxiliar& requisicao) {
    ResultadoAuxiliar r = envie(usuario, requisicao);
    if (usuario == UsuarioAuxiliar::CarteiraDigital && !r.ok)
        throw ErroSistema(QStringLiteral("Falha ao enviar requisição ao servidor utilizando PEMUNET.jar: ") + r.mensagem);
    return r;
}

ArquivosParceiro ArquivosDoParceiro(UsuarioAuxiliar usuario) {
    switch (usuario) {
    case UsuarioAuxiliar::Cashback: return {QStringLiteral("BEBLUE_LOG.TXT"), QStringLiteral("BEBLUE_ERROR.HTML")};
    case UsuarioAuxiliar::CarteiraDigital: return {QStringLiteral("ITAU_LOG.TXT"), QStringLiteral("ITAU_ERROR.HTML")};
    case UsuarioAuxiliar::Zumpy: return {QStringLiteral("ZUMPY_LOG.TXT"), QStringLiteral("ZUMPY_ERROR.HTML")};
    case UsuarioAuxiliar::CupomDesconto: return {QStringLiteral("LOOUPS_LOG.TXT"), QStringLiteral("LOOUPS_ERROR.HTML")};
    case UsuarioAuxiliar::Reabastecimento:
        return {QStringLiteral("RessuprimentoBR_LOG.LOG"), QStringLiteral("RessuprimentoBR_ERROR.HTML")};
    }
}

RetornoParceiro LeiaRetornoParceiro(const ArquivosParceiro& arquivos, const QString& arquivoResposta,
                                    const QString& rotuloLog, bool registrarTexto) {
    RetornoParceiro r;
    const QString pasta = frmMain().PastaPrograma;
    QFile f(arquivoResposta);
    if (!f.open(QIODevice::ReadOnly)) {
        r.mensagem = QStringLiteral("Impossível ler o arquivo de retorno no caminho: ") + arquivoResposta;
        return r;
    }
    const QByteArray bytes = f.read(LimiteRetorno + 1);
    f.close();
    // Read once, then gone: a reply may carry a token.
    QFile::remove(arquivoResposta);
    if (bytes.size() > LimiteRetorno) {
        r.mensagem = QStringLiteral("Impossível ler o arquivo de retorno no caminho: ") + arquivoResposta;
        return r;
    }
    r.texto = Codec::deUtf8OuWin1252(bytes);
    if (!arquivos.log.isEmpty()) {
        const QString log = caminho(pasta, arquivos.log);
        if (QFileInfo::exists(log))
            AdicioneLinhaArquivo(log, ReturnDataAtual() + u' ' + ReturnHoraAtual() + rotuloLog + QStringLiteral("\n\r") +
                                          (registrarTexto ? r.texto : QString()));
    }
    if (r.texto.trimmed().isEmpty()) {
        r.mensagem = QStringLiteral("Arquivo de retorno em branco");
        return r;
    }
    if (r.texto.startsWith(QLatin1String("<html>"))) {
        if (!arquivos.erro.isEmpty()) GraveArquivoTexto(caminho(pasta, arquivos.erro), r.texto);
        r.mensagem = QStringLiteral("Um arquivo contendo o detalhe do erro foi salvo em ") + pasta + arquivos.erro;
        return r;
    }
    QJsonParseError erro{};
    r.json = QJsonDocument::fromJson(r.texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError) {
        r.mensagem = QStringLiteral("Retorno inválido do servidor: ") + erro.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace partners
