#include "pumps/comandos_automacao.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/records/layout.h"
#include "pumps/cache_bicos.h"
#include "pumps/painel_bicos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString SemResposta = QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\r\rNão houve resposta ao comunicar com o "
                                           "módulo de leitura de bombas. Peça ao gerente responsável verificar se o "
                                           "mesmo está on-line.!");

struct LayoutAbastecimentoRET {
    static constexpr int Tamanho = 92;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO", 0, campo::Int32},
        {"BAIXADO", 4, campo::UInt8},
        {"HEXA", 5, campo::Texto(2)},
        {"RESERVADO1", 8, campo::Bytes(4)},
        {"PPL", 12, campo::Moeda},
        {"VOLUME", 20, campo::Moeda},
        {"VALOR", 28, campo::Moeda},
        {"RESERVADO2", 36, campo::Bytes(8)},
        {"DIA", 44, campo::Int32},
        {"HORA", 48, campo::Texto(5)},
        {"RESERVADO3", 54, campo::Bytes(38)},
    };
};
using RegAbastecimentoRET = Registro<LayoutAbastecimentoRET>;

QString arquivoK(const QString& pasta, const QString& chave, const char* extensao) {
    return caminho(pasta, chave + QLatin1String(extensao));
}

// Lines in Windows-1252 with CR LF after each.
bool graveLinhas(const QString& arquivo, const QStringList& linhas) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bytes;
    for (const QString& l : linhas) bytes += Codec::paraWin1252(l) + "\r\n";
    return f.write(bytes) == bytes.size() && f.flush();
}

// Every exchange writes K.DIR, then K.TTT, then K.ASK once the request is complete: the module
// reads a request only after its K.ASK appears.
bool envie(const QString& chave, const QStringList& linhas) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    if (!graveLinhas(arquivoK(c.PastaRequisicao, chave, ".DIR"), {comBarra(c.PastaResposta)})) return false;
    const QString ttt = arquivoK(c.PastaRequisicao, chave, ".TTT");
    if (!graveLinhas(ttt, linhas)) return false;
    return RenomeieArquivo(ttt, arquivoK(c.PastaRequisicao, chave, ".ASK"));
}

bool disponivel(const QString& arquivo) { return QFile::exists(arquivo) && ArquivoDisponivel(arquivo); }

// Loop R: a 10 ms pause then a look for K.RET, up to passes pauses.
bool aguardeRET(const QString& chave, int passes) {
    const QString ret = arquivoK(configComandosAutomacao().PastaResposta, chave, ".RET");
    frmMain().MostrarStatus(QStringLiteral("Comunicando com o módulo de leitura de bombas..."));
    bool veio = false;
    // A stop of the program ends the wait as a module that did not answer.
    for (int i = 1; i <= passes && !veio && !ParadaSolicitada(); ++i) {
        AguardeMilissegundos(10);
        if (i == passes) break;
        veio = disponivel(ret);
    }
    frmMain().MostrarStatus({});
    return veio;
}

// Loop O: K.OK or K.ERR.
enum class RespostaO { Nenhuma, Ok, Erro, Ambas };
RespostaO aguardeO(const QString& chave) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString ok = arquivoK(c.PastaResposta, chave, ".OK"), err = arquivoK(c.PastaResposta, chave, ".ERR");
    frmMain().MostrarStatus(QStringLiteral("Comunicando com o módulo de leitura de bombas..."));
    RespostaO r = RespostaO::Nenhuma;
    for (int i = 0; i < 100 * c.TempoResposta && r == RespostaO::Nenhuma && !ParadaSolicitada(); ++i) {
        AguardeMilissegundos(10);
        const bool temOk = disponivel(ok), temErr = disponivel(err);
        if (temOk && temErr) r = RespostaO::Ambas;
        else if (temOk) r = RespostaO::Ok;
        else if (temErr) r = RespostaO::Erro;
    }
    frmMain().MostrarStatus({});
    ApagueArquivo(arquivoK(c.PastaRequisicao, chave, ".ASK"));
    return r;
}

QString primeiraLinha(const QString& arquivo) {
    QStringList l;
    CarregueArquivoTexto(arquivo, l);
    return l.value(0);
}

void apagueRespostasO(const QString& chave) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    ApagueArquivo(arquivoK(c.PastaResposta, chave, ".OK"));
    ApagueArquivo(arquivoK(c.PastaResposta, chave, ".ERR"));
}

QString hexaDoBico(int32_t bico) {
    QString hexa = cacheBicos().BICOS_ReturnHexa(bico);
    if (hexa.size() == 1) hexa.prepend('0');
    return hexa;
}

bool encerrante(const char* nome, int32_t bico, bool mostrar, QString& texto) {
    texto = QStringLiteral("ERRO");
    const QString hexa = hexaDoBico(bico);
    if (hexa.compare(QLatin1String("ND"), Qt::CaseInsensitive) == 0) return false;
    const QString chave = GerarIdentificadorUnico(QString::fromLatin1(nome));
    if (!envie(chave, {hexa})) return false;
    const RespostaO r = aguardeO(chave);
    const QString pasta = configComandosAutomacao().PastaResposta;
    if (r == RespostaO::Ok || r == RespostaO::Ambas) texto = primeiraLinha(arquivoK(pasta, chave, ".OK"));
    if ((r == RespostaO::Erro || r == RespostaO::Ambas) && mostrar)
        MostreErro(QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\rERRO - Bomba NÃO responde ou sendo utilizada."));
    if (r == RespostaO::Nenhuma && mostrar) MostreErro(SemResposta);
    apagueRespostasO(chave);
    return texto != QLatin1String("ERRO");
}

}  // namespace

ConfigComandosAutomacao& configComandosAutomacao() {
    static ConfigComandosAutomacao c = [] {
        ConfigComandosAutomacao r;
        const EstadoMain& e = frmMain();
        r.PastaRequisicao = caminho(comBarra(e.AutDiretorio), QStringLiteral("AUTOMACAO/REQ/"));
        r.PastaResposta = caminho(comBarra(e.PastaPrograma), QStringLiteral("AUTOMACAO/RESP/"));
        return r;
    }();
    return c;
}

IdentidadeAutomacao& identidadeAutomacao() {
    static IdentidadeAutomacao i;
    return i;
}

QString GerarIdentificadorUnico(const QString& nome) {
    const QDateTime agora = relogio().agora();
    return nome + '-' + IntToStrZeros(7, ReturnDiaSerialHoje()) +
           IntToStrZeros(7, agora.time().msecsSinceStartOfDay() / 1000) + QString::number(relogio().milissegundos());
}

QString ArquivoAbastecimentoAll() {
    return caminho(configComandosAutomacao().PastaResposta,
                   QStringLiteral("ABASTECIMENTO_ALL-") + frmMain().NomeMaquina + QStringLiteral(".RET"));
}

bool Qevo_AddDir(QString& versao) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    if (!QDir(c.PastaRequisicao).exists()) return false;
    QDir().mkpath(c.PastaResposta);
    QStringList linhas{comBarra(QDir(frmMain().PastaPrograma).absolutePath()) + QStringLiteral("AUTOMACAO/")};
    for (int i = 0; i < cacheBicos().BicosNumero.size(); ++i)
        linhas << QStringLiteral("IDBICO=") + cacheBicos().BicosNumero[i] + DelimitadorCampos + cacheBicos().BicosHexa[i];
    const QString chave = GerarIdentificadorUnico(QStringLiteral("ADD_DIR"));
    if (!envie(chave, linhas)) return false;
    frmMain().MostrarStatus(QStringLiteral("Setando configurações do servidor de automação..."));
    const bool veio = aguardeRET(chave, 100 * c.TempoResposta);
    const QString ret = arquivoK(c.PastaResposta, chave, ".RET");
    if (veio) {
        QStringList r;
        CarregueArquivoTexto(ret, r);
        IdentidadeAutomacao& id = identidadeAutomacao();
        versao = id.VersaoModulo = r.value(0);
        id.TipoAutomacao = r.value(1).trimmed().toInt();
        id.EncerranteDigitavel = r.value(2).contains(QLatin1String("MECANICA"));
        id.BicosEncerranteDigitavel = r.value(3);
        id.IdentificacaoFrentista = r.value(4) == QLatin1String("PEMUID=ON");
        Valor modulo;
        for (const QString& l : r)
            if (l.startsWith(QLatin1String("DATA_HORA="), Qt::CaseInsensitive)) {
                modulo = TextoToValor4Dec(l.mid(10).trimmed());
                break;
            }
        const Valor agora = ReturnSegundosAgora();
        if (!(modulo > Valor())) modulo = agora;
        id.DiferencaRelogio = agora - modulo;
        const Valor limite = Valor::deInteiro(300);
        if (id.DiferencaRelogio > limite || -id.DiferencaRelogio > limite)
            frmMain().CaixaLog(0, QStringLiteral("ATENÇÃO - Data e hora do servidor de automação com diferença superior "
                                                 "a 5 minutos para o PDV!"));
    }
    ApagueArquivo(ret);
    ApagueArquivo(arquivoK(c.PastaRequisicao, chave, ".ASK"));
    return veio;
}

bool Qevo_ModuloAtivo() {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString chave = GerarIdentificadorUnico(QStringLiteral("MODULOATIVO"));
    if (!envie(chave, {QStringLiteral("REQ")})) return false;
    const bool veio = aguardeRET(chave, 400 * c.TempoResposta);
    ApagueArquivo(arquivoK(c.PastaResposta, chave, ".RET"));
    return veio;
}

bool Qevo_AbastecimentoAll(bool mostrarStatus) {
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString chave = GerarIdentificadorUnico(QStringLiteral("ABASTECIMENTO_ALL"));
    if (!envie(chave, {QStringLiteral("REQ")})) return false;
    (void)mostrarStatus;
    const bool veio = aguardeRET(chave, 100 * c.TempoResposta);
    const QString ret = arquivoK(c.PastaResposta, chave, ".RET");
    // No stale list survives: the old one goes whatever the module answered.
    const QString fixo = ArquivoAbastecimentoAll();
    if (QFile::exists(fixo)) ApagueArquivo(fixo);
    if (!veio) return false;
    if (QFileInfo(ret).size() == 0) {
        ApagueArquivo(ret);
        return false;
    }
    return RenomeieArquivo(ret, fixo);
}

bool Qevo_GetEncerrante(int32_t bico, bool mostrar, QString& texto) {
    return encerrante("GETENCERRANTE_DP-", bico, mostrar, texto);
}

bool Qevo_GetEncerranteSemPendencias(int32_t bico, bool mostrar, QString& texto) {
    return encerrante("GETENCERRANTE-", bico, mostrar, texto);
}

bool Qevo_SetPreco(int32_t bico, int nivel, Valor preco) {
    const QString hexa = hexaDoBico(bico);
    if (hexa.compare(QLatin1String("ND"), Qt::CaseInsensitive) == 0) return false;
    const QString chave = GerarIdentificadorUnico(QStringLiteral("SETPRECO"));
    if (!envie(chave, {hexa, QString::number(nivel), ValorToTexto3Dec(preco)})) return false;
    const RespostaO r = aguardeO(chave);
    const QString pasta = configComandosAutomacao().PastaResposta;
    if (r == RespostaO::Erro)
        MostreErro(QStringLiteral("MÓDULO DE LEITURA DE BOMBAS:\r") + primeiraLinha(arquivoK(pasta, chave, ".ERR")));
    apagueRespostasO(chave);
    return r == RespostaO::Ok || r == RespostaO::Ambas;
}

void Qevo_Shutdown() {
    envie(GerarIdentificadorUnico(QStringLiteral("SHUTDOWN")), {QStringLiteral("REQUISITANDO DESLIGAMENTO DO MODULO")});
}

void Qevo_EnvieInformacoesEstoque(const QStringList& linhas) {
    if (linhas.isEmpty()) return;
    const EstadoMain& e = frmMain();
    const QString chave = QStringLiteral("TM_ESTINFO_") + QString::number(e.NumeroPDV) + '_' + e.NomeMaquina;
    const ConfigComandosAutomacao& c = configComandosAutomacao();
    const QString ask = arquivoK(c.PastaRequisicao, chave, ".ASK");
    if (QFile::exists(ask)) ApagueArquivo(ask);
    envie(chave, linhas);
}

bool LeiaAbastecimentosRET(std::vector<AbastecimentoRET>& lista, const QDate& hoje) {
    lista.clear();
    QFile f(ArquivoAbastecimentoAll());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    for (qsizetype p = 0; p + RegAbastecimentoRET::Tamanho <= bytes.size(); p += RegAbastecimentoRET::Tamanho) {
        const RegAbastecimentoRET r = RegAbastecimentoRET::deBytes(QByteArrayView(bytes.constData() + p, RegAbastecimentoRET::Tamanho));
        AbastecimentoRET a;
        a.Codigo = r.leia<"CODIGO">();
        a.Baixado = r.leia<"BAIXADO">() != 0;
        a.Hexa = r.leia<"HEXA">();
        a.Ppl = r.leia<"PPL">();
        a.Volume = r.leia<"VOLUME">();
        a.Valor_ = r.leia<"VALOR">();
        a.Dia = r.leia<"DIA">();
        a.Hora = r.leia<"HORA">();
        // A pump never delivers less than nothing: such a record would be sold as a refund.
        if (a.Volume < Valor() || a.Valor_ < Valor() || a.Ppl < Valor()) {
            frmMain().SystemLog(QStringLiteral("Abastecimento %1 recusado: volume, valor ou preço negativo").arg(a.Codigo));
            continue;
        }
        if (a.Dia >= 1 && a.Dia <= 31) a.Data = DataDoDiaDoMes(a.Dia, hoje);
        lista.push_back(a);
    }
    return true;
}
