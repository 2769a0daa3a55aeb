#include "app/parametros.h"

#include "common/estado.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

struct SwitchModo {
    const char* nome;
    ModoOperacao modo;
};
constexpr SwitchModo SwitchesModo[] = {
    {"/CONSULTA", ModoOperacao::Consulta},   {"/CONTIN", ModoOperacao::Consulta},
    {"/SERIED", ModoOperacao::Consulta},     {"/NFE", ModoOperacao::Consulta},
    {"/NFCE", ModoOperacao::DFe},            {"/SAT", ModoOperacao::DFe},
    {"/PV", ModoOperacao::PreVenda},         {"/COMANDA", ModoOperacao::PreVenda},
    {"/SERVER", ModoOperacao::ServidorPDV},  {"/SQLSERVER", ModoOperacao::ServidorSQL},
    {"/STANDALONE", ModoOperacao::StandAlone}, {"/SERVERIMP", ModoOperacao::ServidorImpressao},
    {"/PROD", ModoOperacao::Producao},       {"/CONFIG", ModoOperacao::Configuracao},
    {"/MIX", ModoOperacao::Mix},             {"/CONSUMOCOMANDA", ModoOperacao::ConsumoComanda},
};

// Receipt printers: the switch, the model it gives, whether the text after the colon may be an
// IPv4 address, and the Bematech and Urano sub-models it sets.
struct SwitchImpressora {
    const char* nome;
    int16_t modelo;
    bool aceitaEndereco;
    int32_t bematech;  // -1 keeps it
    int32_t urano;     // -1 keeps it
};
constexpr SwitchImpressora SwitchesImpressora[] = {
    {"/BEMATECH", 11, true, -1, -1}, {"/BEMA", 11, true, -1, -1},  {"/MP2000", 11, true, 0, -1},
    {"/MP2500", 11, true, 8, -1},    {"/MP4000", 11, true, 5, -1}, {"/MP4200", 11, true, 7, -1},
    {"/DARUMA", 16, false, -1, -1},  {"/SWEDA", 23, false, -1, -1}, {"/EPSON", 25, false, -1, -1},
    {"/URANO", 27, true, -1, 0},     {"/URA", 27, true, -1, 0},    {"/ZP250", 27, true, -1, 0},
    {"/ZP300", 27, true, -1, 1},     {"/ELGIN", 28, true, -1, -1}, {"/TANCA", 29, false, -1, -1},
    {"/SPOOLER", 99, false, -1, -1}, {"/PDF", 0, false, -1, -1},
};

std::optional<int> inteiro(const QString& texto, int minimo, int maximo) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < minimo || n > maximo) return std::nullopt;
    return n;
}

// The fiscal printer's model switch: /ECF:n, with the variants that set a model and a flag.
void leiaModeloECF(const QString& valor, const QString& original, ParametrosInicio& p) {
    const std::optional<int> n = inteiro(valor, 0, 65535);
    if (!n) {
        p.ignorados << original;
        return;
    }
    switch (*n) {
    case 1:
        p.avisos << QStringLiteral("ATENÇÃO\r\rO parâmetro /ECF:1 não é mais aceito: utilize o parâmetro /ECF:11");
        return;
    case 8:
        p.avisos << QStringLiteral("ATENÇÃO\r\rO parâmetro /ECF:8 não é mais aceito: utilize o parâmetro /ECF:16");
        return;
    case 22: p.modeloECF = 2; p.ecfSwedaIFS9000I = true; return;
    case 13: p.modeloECF = 11; p.ecfBematechMP25 = true; return;
    case 4200: p.modeloECF = 11; p.ecfBematech4200 = true; return;
    case 14: p.modeloECF = 9; p.ecfSwedaIFS7000v16 = true; return;
    case 17: p.modeloECF = 7; p.ecfItautec3EBR = true; return;
    default: p.modeloECF = uint16_t(*n); return;
    }
}

void leiaImpressora(const SwitchImpressora& s, const QString& valor, ParametrosInicio& p) {
    p.impressoraNaLinhaDeComando = true;
    p.modeloImpressoraNF = s.modelo;
    p.impressaoPDF = QLatin1String(s.nome) == QLatin1String("/PDF");
    if (s.bematech >= 0) p.modeloBematechNF = s.bematech;
    if (s.urano >= 0) p.modeloUranoNF = s.urano;
    const QString v = valor.trimmed();
    // Only a dotted IPv4 address: "4" alone is a port, not the address 0.0.0.4.
    static const QRegularExpression pontuado(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QHostAddress endereco;
    if (s.aceitaEndereco && pontuado.match(v).hasMatch() && endereco.setAddress(v)) {
        p.enderecoImpressoraNF = v;
        return;
    }
    if (v.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0) p.portaImpressoraNF = 0;
    else if (const std::optional<int> porta = inteiro(v, 0, 255)) p.portaImpressoraNF = int16_t(*porta);
}

// The width of receipts and management reports on each fiscal printer model, known before the
// port is opened (the non-fiscal printer's width replaces it where that printer is used).
uint16_t colunasModeloECF(int modelo) {
    switch (modelo) {
    case 1: case 2: case 7: case 9: case 10: case 11: case 15: case 16: case 23: case 25: case 27: case 28: return 48;
    default: return 40;
    }
}

}  // namespace

QString NomeModo(ModoOperacao modo) {
    switch (modo) {
    case ModoOperacao::Normal: return QStringLiteral("PDV");
    case ModoOperacao::Consulta: return QStringLiteral("SIMPLES CONSULTA");
    case ModoOperacao::DFe: return QStringLiteral("PDV DOCUMENTOS ELETRÔNICOS");
    case ModoOperacao::PreVenda: return QStringLiteral("PRÉ-VENDA");
    case ModoOperacao::ServidorPDV: return QStringLiteral("SERVIDOR PDV");
    case ModoOperacao::ServidorSQL: return QStringLiteral("SERVIDOR PDV (SQL)");
    case ModoOperacao::StandAlone: return QStringLiteral("STAND ALONE");
    case ModoOperacao::ServidorImpressao: return QStringLiteral("SERVIDOR DE IMPRESSÃO");
    case ModoOperacao::Producao: return QStringLiteral("SPOOLER DE PRODUÇÃO");
    case ModoOperacao::Configuracao: return QStringLiteral("CONFIGURAÇÕES");
    case ModoOperacao::Mix: return QStringLiteral("MIX DE VENDAS");
    case ModoOperacao::ConsumoComanda: return QStringLiteral("CONSULTA DE COMANDA");
    }
    return {};
}

bool ModoUnico(ModoOperacao modo) {
    return modo == ModoOperacao::Configuracao || modo == ModoOperacao::Mix ||
           modo == ModoOperacao::ConsumoComanda || modo == ModoOperacao::Producao;
}

QStringList SwitchesDoArquivo(const QString& texto) {
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    QStringList switches;
    for (QString linha : texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (const qsizetype comentario = linha.indexOf(';'); comentario >= 0) linha.truncate(comentario);
        switches << linha.split(brancos, Qt::SkipEmptyParts);
    }
    return switches;
}

ParametrosInicio LeiaParametros(const QStringList& switches) {
    ParametrosInicio p;
    QList<std::pair<ModoOperacao, QString>> modos;
    for (const QString& original : switches) {
        const QString texto = original.trimmed();
        if (!texto.startsWith('/')) continue;
        const qsizetype doisPontos = texto.indexOf(':');
        const QString nome = (doisPontos < 0 ? texto : texto.left(doisPontos)).toUpper();
        const QString valor = doisPontos < 0 ? QString() : texto.mid(doisPontos + 1);

        const auto modo = std::find_if(std::begin(SwitchesModo), std::end(SwitchesModo),
                                       [&](const SwitchModo& s) { return nome == QLatin1String(s.nome); });
        if (modo != std::end(SwitchesModo)) {
            modos << std::pair{modo->modo, texto};
            if (modo->modo == ModoOperacao::DFe) {
                p.dfe = true;
                p.tipoDFe = nome == QLatin1String("/SAT") ? 1 : 2;
                p.maquinaEmissoraDFe = valor.trimmed();
                if (p.maquinaEmissoraDFe.size() < 4)
                    p.erro = QStringLiteral("ERRO\r\rParâmetro ") + texto +
                             QStringLiteral(" sem o nome da estação emissora dos documentos (ao menos 4 caracteres).");
            }
            if (nome == QLatin1String("/COMANDA")) p.comanda = true;
            if (nome == QLatin1String("/NFE")) p.registroNFe = true;
            if (nome == QLatin1String("/SERIED")) p.registroSerieD = true;
            continue;
        }
        const auto impressora = std::find_if(std::begin(SwitchesImpressora), std::end(SwitchesImpressora),
                                             [&](const SwitchImpressora& s) { return nome == QLatin1String(s.nome); });
        if (impressora != std::end(SwitchesImpressora)) {
            leiaImpressora(*impressora, valor, p);
        } else if (nome == QLatin1String("/ECF")) {
            leiaModeloECF(valor, texto, p);
        } else if (nome == QLatin1String("/NECF")) {
            if (const std::optional<int> n = inteiro(valor, 1, 998)) p.numeroPDV = *n;
            else p.erro = QStringLiteral("ERRO\r\rParâmetro ") + texto +
                          QStringLiteral(" inválido: o número do terminal vai de 1 a 998.");
        } else if (nome == QLatin1String("/TCP")) {
            if (const std::optional<int> n = inteiro(valor, 1, 65535)) p.portaTCPServidor = *n;
            else p.ignorados << texto;
        } else if (nome == QLatin1String("/DELAY")) {
            if (const std::optional<int> n = inteiro(valor, 0, 600)) p.segundosEspera = *n;
            else p.ignorados << texto;
        } else if (nome == QLatin1String("/DEBUG")) {
            p.debug = true;
        } else if (nome == QLatin1String("/IP")) {
            p.nomeServidorDFe = true;
        } else {
            p.ignorados << texto;
        }
    }

    // One mode of operation; an SQL server may also serve electronic documents.
    const bool servidorSQL = std::any_of(modos.begin(), modos.end(),
                                         [](const auto& m) { return m.first == ModoOperacao::ServidorSQL; });
    if (servidorSQL)
        modos.removeIf([](const auto& m) { return m.first == ModoOperacao::DFe; });
    // An electronic-document till registers NF-e in its own mode.
    if (p.dfe && p.registroNFe && !servidorSQL)
        modos.removeIf([](const auto& m) { return m.second.toUpper() == QLatin1String("/NFE"); });
    for (const auto& [modo, texto] : modos) {
        if (p.switchModo.isEmpty()) {
            p.modo = modo;
            p.switchModo = texto;
        } else if (modo != p.modo && p.erro.isEmpty()) {
            p.erro = QStringLiteral("ERRO\r\rOs parâmetros ") + p.switchModo + QStringLiteral(" e ") + texto +
                     QStringLiteral(" escolhem modos de operação diferentes. Informe apenas um deles.");
        }
    }
    // Receipt printer switches count only where the till prints on a receipt printer.
    const bool impressoraNF = p.dfe || p.modo == ModoOperacao::Producao || p.modo == ModoOperacao::ServidorImpressao;
    if (!impressoraNF) {
        const ParametrosInicio padrao;
        p.modeloImpressoraNF = padrao.modeloImpressoraNF;
        p.portaImpressoraNF = padrao.portaImpressoraNF;
        p.enderecoImpressoraNF.clear();
        p.impressaoPDF = false;
        p.impressoraNaLinhaDeComando = false;
        p.modeloBematechNF = padrao.modeloBematechNF;
        p.modeloUranoNF = padrao.modeloUranoNF;
    }
    return p;
}

void ApliqueParametros(const ParametrosInicio& p, EstadoMain& e) {
    const ModoOperacao m = p.modo;
    e.ModoConsulta = m == ModoOperacao::Consulta;
    e.ModoPV = e.ModoPVComanda = m == ModoOperacao::PreVenda;
    e.ModoComanda = e.ModoPV && p.comanda;
    e.ModoServidorArquivo = m == ModoOperacao::ServidorPDV;
    e.ModoSQLServer = m == ModoOperacao::ServidorSQL;
    e.ModoServidor = e.ModoServidorArquivo || e.ModoSQLServer;
    e.ModoStandAlone = m == ModoOperacao::StandAlone;
    e.ModoServidorImpressao = m == ModoOperacao::ServidorImpressao;
    e.ModoProducao = m == ModoOperacao::Producao;
    e.ParametroConfig = m == ModoOperacao::Configuracao;
    e.ModoDFeAtivo = p.dfe;
    e.TipoDFe = p.dfe ? p.tipoDFe : 0;
    e.TipoDFePadrao = e.TipoDFe;
    e.MaquinaEmissoraDFe = p.dfe ? p.maquinaEmissoraDFe : QString();
    if (e.ModoSQLServer && p.dfe && p.nomeServidorDFe && p.erro.isEmpty()) e.NomeMaquina = p.maquinaEmissoraDFe;
    e.PortaTCPServidor = p.portaTCPServidor;
    e.ModeloECF = int16_t(p.modeloECF);
    e.ColunasECF = colunasModeloECF(p.modeloECF);
    e.ECF_SwedaIFS9000I = p.ecfSwedaIFS9000I;
    e.ECF_BematechMP25 = p.ecfBematechMP25;
    e.ECF_Bematech4200 = p.ecfBematech4200;
    e.ECF_SwedaIFS7000v16 = p.ecfSwedaIFS7000v16;
    e.ECF_Itautec3EBR = p.ecfItautec3EBR;
    e.ModeloImpressoraNF = p.modeloImpressoraNF;
    e.PortaImpressoraNF = p.portaImpressoraNF;
    e.EnderecoImpressoraNF = p.enderecoImpressoraNF;
    e.ImpressaoPDF = p.impressaoPDF;
    e.ImpressoraNaLinhaDeComando = p.impressoraNaLinhaDeComando;
    e.ModeloBematechNF = p.modeloBematechNF;
    e.ModeloUranoNF = p.modeloUranoNF;
    e.ModoDebug = p.debug;
    if (e.ModoConsulta) e.ModoMultiplosCaixas = true;
}

QString NomeModoTela(const ParametrosInicio& p) {
    if (p.modo == ModoOperacao::Consulta) {
        if (p.registroSerieD) return QStringLiteral("REGISTRO DE NOTAS SÉRIE D");
        if (p.registroNFe) return QStringLiteral("REGISTRO DE NFe");
    }
    return NomeModo(p.modo);
}

const char* NomeProgramaDoModo(ModoOperacao modo) {
    switch (modo) {
    case ModoOperacao::ServidorPDV:
    case ModoOperacao::ServidorSQL: return "the PDV server";
    case ModoOperacao::ServidorImpressao: return "the print server";
    case ModoOperacao::Producao: return "the production spooler";
    default: return "the till";
    }
}

QString PapelInstancia(const ParametrosInicio& p) {
    switch (p.modo) {
    case ModoOperacao::ServidorPDV:
    case ModoOperacao::ServidorSQL:
    case ModoOperacao::ServidorImpressao:
    case ModoOperacao::Producao: return NomeModo(p.modo);
    case ModoOperacao::PreVenda:
        return p.numeroPDV > 0 ? NomeModo(p.modo) + u' ' + QString::number(p.numeroPDV) : QString();
    default: return {};
    }
}

bool PapelDeServidor(const ParametrosInicio& p) {
    return !PapelInstancia(p).isEmpty() && p.modo != ModoOperacao::PreVenda;
}

QString TextoInstanciaEmExecucao(const ParametrosInicio& p, qint64 processo, const QString& pasta) {
    const QString qual = processo > 0 ? QStringLiteral("process %1").arg(processo) : QStringLiteral("process unknown");
    if (PapelDeServidor(p))
        return QStringLiteral("pdv: %1 is already running for this station on this machine (%2, folder %3); this "
                              "start ends.")
            .arg(NomeModo(p.modo), qual, QDir::toNativeSeparators(QDir(pasta).absolutePath()));
    return QStringLiteral("pdv: this station's till is already running (%1); it was brought forward.").arg(qual);
}
