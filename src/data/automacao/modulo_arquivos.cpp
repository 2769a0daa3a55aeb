#include "data/automacao/modulo_arquivos.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace ConstantesVerificacao;

QByteArray textoModulo(const QStringList& linhas) {
    QByteArray r;
    for (const QString& l : linhas) r += Codec::paraWin1252(l) + "\r\n";
    return r;
}

// The command of a key: without the board in front ("3_") and without the date and time after
// the first "-".
QString comandoDaChave(const QString& chave) {
    QString c = chave;
    int i = 0;
    while (i < c.size() && c[i].isDigit()) ++i;
    if (i > 0 && i < c.size() && c[i] == QLatin1Char('_')) c = c.mid(i + 1);
    if (c.startsWith(QLatin1String("TM_ESTINFO_"))) return QStringLiteral("TM_ESTINFO");
    return c.section(QLatin1Char('-'), 0, 0).toUpper();
}

bool linhasModulo(const QString& arquivo, QStringList& linhas) {
    if (!CarregueArquivoTexto(arquivo, linhas)) return false;
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty()) linhas.removeLast();
    return true;
}

void graveLinhasModulo(const QString& arquivo, const QStringList& linhas) {
    SubstituaArquivo(arquivo, textoModulo(linhas));
}

// The check-lined file of an answer, as the till reads it.
QByteArray listaVerificada(const QStringList& linhas, int p1, int p2, const QString& temporario) {
    if (!SalveListaComControle(linhas, temporario, p1, p2)) return {};
    QFile f(temporario);
    QByteArray r;
    if (f.open(QIODevice::ReadOnly)) r = f.readAll();
    f.close();
    QFile::remove(temporario);
    return r;
}

}  // namespace

ModuloArquivosAutomacao::ModuloArquivosAutomacao(SimuladorAutomacao& simulador, const QString& pastaModulo)
    : simulador_(simulador), pasta_(comBarra(pastaModulo)) {
    QDir().mkpath(pastaRequisicao());
    QDir().mkpath(pastaEstado());
    simulador_.precoBomba = [this](const QString& hexa, Valor& ppl) { return precoBomba(hexa, ppl); };
    simulador_.arquivoBicos = pastaEstado() + QStringLiteral("BICOS.TXT");
}

ModuloArquivosAutomacao::~ModuloArquivosAutomacao() { simulador_.precoBomba = nullptr; }

bool ModuloArquivosAutomacao::precoBomba(const QString& hexa, Valor& ppl) const {
    // A change whose minute has come is on the pump before the next fueling ends.
    const_cast<ModuloArquivosAutomacao*>(this)->executeProgramacaoPrecos();
    QStringList precos;
    linhasModulo(estado("PRECOS.TXT"), precos);
    const QString chave = hexa.trimmed() + '=';
    for (const QString& l : precos)
        if (l.startsWith(chave)) {
            bool ok = false;
            ppl = TextoToValor3Dec(l.mid(chave.size()).trimmed(), &ok);
            return ok && ppl > Valor();
        }
    return false;
}

QString ModuloArquivosAutomacao::pastaRequisicao() const { return caminho(pasta_, QStringLiteral("AUTOMACAO/REQ/")); }

QString ModuloArquivosAutomacao::pastaEstado() const { return caminho(pasta_, QStringLiteral("AUTOMACAO/SIMULADO/")); }

QString ModuloArquivosAutomacao::estado(const char* nome) const { return caminho(pastaEstado(), QString::fromLatin1(nome)); }

void ModuloArquivosAutomacao::registre(const QString& linha) { simulador_.registre(linha); }

QString ModuloArquivosAutomacao::falha(const QString& comando) const {
    QStringList linhas;
    if (!linhasModulo(estado("FALHAS.INI"), linhas)) return {};
    QString todos;
    for (const QString& l : linhas) {
        const QString chave = l.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString modo = l.section(QLatin1Char('='), 1).trimmed().toUpper();
        if (chave == comando) return modo;
        if (chave == QLatin1String("*")) todos = modo;
    }
    return todos;
}

QByteArray ModuloArquivosAutomacao::Lixo() {
    QByteArray lixo(97, '\0');
    for (int i = 0; i < lixo.size(); ++i) {
        const char c = char((i * 37 + 11) & 0xFF);
        lixo[i] = c == '\r' || c == '\n' ? '\x7F' : c;
    }
    return lixo;
}

void ModuloArquivosAutomacao::executeProgramacaoPrecos() {
    QStringList programada;
    if (!linhasModulo(estado("PROGRAMACAO_PRECOS.TXT"), programada) || programada.size() <= 2) return;
    const Valor quando = DataHoraToSegundos(programada[0].trimmed(), programada[1].trimmed() + QStringLiteral(":00"));
    if (ReturnSegundosAgora() < quando) return;
    QStringList precos;
    linhasModulo(estado("PRECOS.TXT"), precos);
    for (int i = 2; i < programada.size(); ++i) {
        QString l = programada[i];
        const QString hexa = ExtraiaProximoCampo(DelimitadorCampos, l).trimmed();
        const QString preco = ExtraiaProximoCampo(DelimitadorCampos, l).trimmed().remove(QLatin1Char('.'));
        if (hexa.isEmpty()) continue;
        precos.erase(std::remove_if(precos.begin(), precos.end(), [&](const QString& p) { return p.startsWith(hexa + '='); }),
                     precos.end());
        precos << hexa + '=' + preco;
    }
    graveLinhasModulo(estado("PRECOS.TXT"), precos);
    QFile::remove(estado("PROGRAMACAO_PRECOS.TXT"));
    registre(QStringLiteral("PROGRAMACAO DE PRECOS EXECUTADA ") + programada[0] + ' ' + programada[1]);
}

int ModuloArquivosAutomacao::atenda() {
    // A scheduled change takes effect at its minute, whether or not a till is talking.
    executeProgramacaoPrecos();
    int atendidos = 0;
    const QDir req(pastaRequisicao());
    for (const QString& nome : req.entryList({QStringLiteral("*.ASK"), QStringLiteral("*.ask")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        const QString ask = req.filePath(nome);
        const QString chave = nome.chopped(4);
        const QString dir = req.filePath(chave + QStringLiteral(".DIR"));
        QStringList linhasDir;
        QString destino = pastaRespostaPadrao;
        if (linhasModulo(dir, linhasDir) && !linhasDir.isEmpty()) destino = linhasDir[0].trimmed();
        QString modo;
        const Resposta r = respostaDe(chave, ask, modo);
        ++atendidos;
        registre(chave + QStringLiteral(" -> ") + (r.extensao.isEmpty() ? QStringLiteral("sem resposta") : r.extensao) +
                 (modo.isEmpty() ? QString() : QStringLiteral(" (") + modo + ')'));
        QFile::remove(ask);
        QFile::remove(dir);
        if (r.extensao.isEmpty()) continue;
        if (destino.isEmpty()) {
            registre(chave + QStringLiteral(": sem pasta de resposta"));
            continue;
        }
        QDir().mkpath(destino);
        if (modo == QLatin1String("EM_PARTES")) escrevaEmPartes(caminho(comBarra(destino), chave + r.extensao), r.conteudo, chave);
        else SubstituaArquivo(caminho(comBarra(destino), chave + r.extensao), r.conteudo);
    }
    return atendidos;
}

void ModuloArquivosAutomacao::escrevaEmPartes(const QString& arquivo, const QByteArray& conteudo, const QString& chave) const {
    // As a module that writes its reply in place: the file made under its final name, open and
    // unlocked, its first part (one fueling of the list, the first characters of a text), a pause,
    // then the rest, and only then closed. The writing is a process of its own, as the module is,
    // so the till reading meanwhile runs and sees the file held open by another.
    int pausa = 700;
    if (QStringList linhas; linhasModulo(estado("FALHAS.INI"), linhas))
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1String("EM_PARTES_MS="), Qt::CaseInsensitive)) pausa = qMax(0, l.mid(13).trimmed().toInt());
    const qsizetype corte = comandoDaChave(chave) == QLatin1String("ABASTECIMENTO_ALL") && conteudo.size() > 92
                                ? 92
                                : qMin<qsizetype>(4, conteudo.size() / 2);
    const QByteArray nome = QFile::encodeName(arquivo);
    const timespec espera{pausa / 1000, long(pausa % 1000) * 1000000L};
    const pid_t filho = ::fork();
    if (filho == 0) {
        // Only calls a forked child may make: the writer goes on as a grandchild, so nobody waits
        // for it.
        if (::fork() != 0) ::_exit(0);
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) ::_exit(1);
        const auto escreva = [fd](const char* p, qsizetype n) {
            while (n > 0) {
                const ssize_t w = ::write(fd, p, size_t(n));
                if (w <= 0) return;
                p += w;
                n -= w;
            }
        };
        escreva(conteudo.constData(), corte);
        ::nanosleep(&espera, nullptr);
        escreva(conteudo.constData() + corte, conteudo.size() - corte);
        ::close(fd);
        ::_exit(0);
    }
    if (filho > 0) ::waitpid(filho, nullptr, 0);
}

ModuloArquivosAutomacao::Resposta ModuloArquivosAutomacao::respostaDe(const QString& chave, const QString& ask,
                                                                     QString& modo) {
    const QString comando = comandoDaChave(chave);
    // Each switch read now, so a test or the demo can change it while the module runs.
    modo = falha(comando);
    if (QStringList linhas; linhasModulo(estado("FALHAS.INI"), linhas))
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1String("ATRASO_MS="), Qt::CaseInsensitive))
                QThread::msleep(ulong(qMax(0, l.mid(10).trimmed().toInt())));
    // Commands answered in K.RET; the others in K.OK or K.ERR.
    const bool emRET = comando == QLatin1String("ADD_DIR") || comando == QLatin1String("MODULOATIVO") ||
                       comando == QLatin1String("ABASTECIMENTO_ALL") || comando.endsWith(QLatin1String("RFID"));
    if (modo == QLatin1String("LIXO")) return {emRET ? QStringLiteral(".RET") : QStringLiteral(".OK"), Lixo()};
    if (modo == QLatin1String("VAZIO")) return {emRET ? QStringLiteral(".RET") : QStringLiteral(".OK"), QByteArray()};
    if (modo == QLatin1String("TEXTO"))
        return {emRET ? QStringLiteral(".RET") : QStringLiteral(".OK"), textoModulo({QStringLiteral("BOMBA EM MANUTENCAO")})};
    if (modo == QLatin1String("ERRO")) {
        // A registration or check the module refuses is no answer at all to the till.
        if (comando == QLatin1String("ADD_DIR") || comando == QLatin1String("MODULOATIVO")) return {};
        return {emRET ? QStringLiteral(".RET") : QStringLiteral(".ERR"), textoModulo({QStringLiteral("ERRO - falha simulada")})};
    }
    if (modo == QLatin1String("SILENCIO")) return {};
    if (modo == QLatin1String("REPETIDO") && comando == QLatin1String("ABASTECIMENTO_ALL")) return abastecimentosRepetidos();
    return responda(comando, ask);
}

int ModuloArquivosAutomacao::atendaPlaca(Conexao& conexao, int32_t numero) {
    // The rows of this board still waiting, taken first ("A") so another pass never takes them
    // again, then answered.
    std::vector<std::pair<int32_t, QStringList>> pendentes;
    std::vector<QString> chaves;
    {
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(QStringLiteral("select r.INDEXFIELD, r.CHAVE, r.REQ from PLACA_AUTOMACAO_REQ_RESP r join "
                                   "PLACA_AUTOMACAO_MAIN p on p.INDEXFIELD = r.PLACA_AUTOMACAO_MAIN_ID "
                                   "where p.NUMERO = :NUMERO and r.RESULTADO = 'P' order by r.INDEXFIELD"));
        q.parametro(QStringLiteral("NUMERO"), numero);
        if (!q.abra()) return -1;
        for (; !q.eof(); q.proximo()) {
            QString req = q.campo(QStringLiteral("REQ")).texto();
            req.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            pendentes.emplace_back(q.campo(QStringLiteral("INDEXFIELD")).inteiro(), req.split('\n'));
            chaves.push_back(q.campo(QStringLiteral("CHAVE")).texto());
        }
        q.feche();
        t.confirme();
    }
    int atendidos = 0;
    for (size_t i = 0; i < pendentes.size(); ++i) {
        const QString ask = estado("PEDIDO_PLACA.ASK");
        graveLinhasModulo(ask, pendentes[i].second);
        QString modo;
        const Resposta r = respostaDe(chaves[i], ask, modo);
        QFile::remove(ask);
        registre(QStringLiteral("PLACA %1 ").arg(numero) + chaves[i] + QStringLiteral(" -> ") +
                 (r.extensao.isEmpty() ? QStringLiteral("sem resposta") : r.extensao) +
                 (modo.isEmpty() ? QString() : QStringLiteral(" (") + modo + ')'));
        Transacao t(&conexao);
        Consulta q(&conexao, &t);
        q.definaSQL(QStringLiteral("update PLACA_AUTOMACAO_REQ_RESP set RESULTADO = :RESULTADO, RESP_FILE = :RESP_FILE, "
                                   "RESP = :RESP where INDEXFIELD = :INDEXFIELD"));
        q.parametro(QStringLiteral("INDEXFIELD"), pendentes[i].first);
        q.parametro(QStringLiteral("RESULTADO"), r.extensao.isEmpty() ? QStringLiteral("A") : QStringLiteral("R"));
        q.parametro(QStringLiteral("RESP_FILE"), r.extensao.isEmpty() ? QString() : chaves[i] + r.extensao);
        q.parametro(QStringLiteral("RESP"), Codec::deWin1252(r.conteudo));
        if (q.execute() && t.confirme()) ++atendidos;
    }
    return atendidos;
}

ModuloArquivosAutomacao::Resposta ModuloArquivosAutomacao::responda(const QString& comando, const QString& ask) {
    QStringList pedido;
    linhasModulo(ask, pedido);
    const auto ok = [](const QStringList& linhas) { return Resposta{QStringLiteral(".OK"), textoModulo(linhas)}; };
    const auto erro = [](const QString& texto) { return Resposta{QStringLiteral(".ERR"), textoModulo({texto})}; };
    if (comando == QLatin1String("ADD_DIR")) {
        graveLinhasModulo(estado("REGISTRO.TXT"), pedido);
        return {QStringLiteral(".RET"),
                textoModulo({versao, QString::number(tipoAutomacao), QStringLiteral("ELETRONICA"), QString(),
                             QStringLiteral("PEMUID=OFF"),
                             QStringLiteral("DATA_HORA=") + ValorToTextoLivre(ReturnSegundosAgora())})};
    }
    if (comando == QLatin1String("MODULOATIVO")) return {QStringLiteral(".RET"), textoModulo({QStringLiteral("OK")})};
    if (comando == QLatin1String("ABASTECIMENTO_ALL")) return abastecimentos();
    if (comando == QLatin1String("GETENCERRANTE_DP") || comando == QLatin1String("GETENCERRANTE"))
        return encerrante(pedido.value(0).trimmed(), comando == QLatin1String("GETENCERRANTE_DP"));
    if (comando == QLatin1String("SETPRECO")) {
        bool valido = false;
        const Valor preco = TextoToValor3Dec(pedido.value(2), &valido);
        if (pedido.size() < 3 || pedido[0].trimmed().isEmpty() || !valido || preco <= Valor())
            return erro(QStringLiteral("ERRO - Preço inválido"));
        QStringList precos;
        linhasModulo(estado("PRECOS.TXT"), precos);
        const QString chave = pedido[0].trimmed() + '=';
        precos.erase(std::remove_if(precos.begin(), precos.end(), [&](const QString& l) { return l.startsWith(chave); }),
                     precos.end());
        precos << chave + pedido[2].trimmed();
        graveLinhasModulo(estado("PRECOS.TXT"), precos);
        return ok({QStringLiteral("OK")});
    }
    if (comando == QLatin1String("SETPROGMUDANCAPRECO")) {
        if (pedido.size() <= 2 || !DataValida(pedido[0]) || !HoraValida(pedido[1]))
            return erro(QStringLiteral("ERRO - Programação inválida"));
        for (int i = 2; i < pedido.size(); ++i) {
            QString l = pedido[i];
            const QString hexa = ExtraiaProximoCampo(DelimitadorCampos, l);
            const QString preco = ExtraiaProximoCampo(DelimitadorCampos, l);
            if (ExtraiaProximoCampo(DelimitadorCampos, l) !=
                ReturnCodigoControle(hexa + preco, AutomacaoProgramacaoP1, AutomacaoProgramacaoP2))
                return erro(QStringLiteral("ERRO - Programação inválida (checksum incorreto)"));
        }
        graveLinhasModulo(estado("PROGRAMACAO_PRECOS.TXT"), pedido);
        return ok({QStringLiteral("OK")});
    }
    if (comando == QLatin1String("GETPROGMUDANCAPRECO")) {
        QStringList programada;
        if (!linhasModulo(estado("PROGRAMACAO_PRECOS.TXT"), programada) || programada.isEmpty())
            return erro(QStringLiteral("Nenhuma programação pendente"));
        return ok(programada);
    }
    if (comando == QLatin1String("DELETEPROGMUDANCAPRECO")) {
        QFile::remove(estado("PROGRAMACAO_PRECOS.TXT"));
        return ok({QStringLiteral("OK")});
    }
    struct Lista {
        const char* set;
        const char* get;
        const char* arquivo;
        int p1, p2;
    };
    for (const Lista& l : {Lista{"SETCONFIG", "GETCONFIG", "CONFIGURACAO.TXT", AutomacaoConfigP1, AutomacaoConfigP2},
                           Lista{"SETPROGAUTOBLOQUEIOBICOS", "GETPROGAUTOBLOQUEIOBICOS", "BLOQUEIO_BICOS.TXT",
                                 AutomacaoProgramacaoP1, AutomacaoProgramacaoP2}}) {
        if (comando == QLatin1String(l.set)) {
            QStringList lista;
            if (!CarregueListaComControle(ask, lista, l.p1, l.p2)) return erro(QStringLiteral("ERRO - Arquivo inválido"));
            graveLinhasModulo(estado(l.arquivo), lista);
            return ok({QStringLiteral("OK")});
        }
        if (comando == QLatin1String(l.get)) {
            QStringList lista;
            if (!linhasModulo(estado(l.arquivo), lista) || lista.isEmpty())
                return erro(QStringLiteral("ERRO - Nada programado"));
            return {QStringLiteral(".OK"), listaVerificada(lista, l.p1, l.p2, estado("RESPOSTA.TMP"))};
        }
    }
    if (comando == QLatin1String("G_RFID") || comando == QLatin1String("E_RFID")) return cartaoRFID(comando, pedido);
    if (comando == QLatin1String("SYNC_RFID")) return {QStringLiteral(".RET"), textoModulo({QStringLiteral("OK")})};
    if (comando == QLatin1String("SHUTDOWN")) {
        desligado_ = true;
        return {};
    }
    if (comando == QLatin1String("TM_ESTINFO")) {
        graveLinhasModulo(estado("ESTOQUES.TXT"), pedido);
        return {};
    }
    return erro(QStringLiteral("ERRO - Comando desconhecido"));
}

namespace {

// The database for one command, let go after it.
class UsoBancoModulo {
public:
    UsoBancoModulo(const std::function<bool()>& abra, const std::function<void()>& feche)
        : feche_(feche), aberto_(!abra || abra()) {}
    ~UsoBancoModulo() {
        if (feche_) feche_();
    }
    bool aberto() const { return aberto_; }

private:
    std::function<void()> feche_;
    bool aberto_;
};

}  // namespace

ModuloArquivosAutomacao::Resposta ModuloArquivosAutomacao::encerrante(const QString& hexa, bool descontePendentes) {
    const Resposta naoResponde{QStringLiteral(".ERR"), textoModulo({QStringLiteral("ERRO - Bomba não responde")})};
    const UsoBancoModulo uso(abraBanco, fecheBanco);
    if (!uso.aberto()) return naoResponde;
    Transacao t(&simulador_.conexao());
    Consulta q(&simulador_.conexao(), &t);
    q.definaSQL(QStringLiteral("select ENCERRANTE from POSICAO_BICO where BICO = :BICO"));
    q.parametro(QStringLiteral("BICO"), hexa);
    if (!q.abra() || q.eof()) return naoResponde;
    Valor e = q.campo(QStringLiteral("ENCERRANTE")).valor();
    q.feche();
    if (descontePendentes) {
        q.definaSQL(QStringLiteral("select coalesce(sum(VOLUME), 0) as V from ABASTECIMENTOS where BICO = :BICO and "
                                   "DELETED = 'F'"));
        q.parametro(QStringLiteral("BICO"), hexa);
        if (!q.abra()) return naoResponde;
        e = e - q.campo(QStringLiteral("V")).valor();
    }
    return {QStringLiteral(".OK"), textoModulo({ValorToTexto3Dec(e)})};
}

bool ModuloArquivosAutomacao::leiaAbastecimentos(QByteArray& dados) {
    dados.clear();
    const UsoBancoModulo uso(abraBanco, fecheBanco);
    if (!uso.aberto()) return false;
    Transacao t(&simulador_.conexao());
    Consulta q(&simulador_.conexao(), &t);
    q.definaSQL(QStringLiteral("select INDEXFIELD, BICO, PPL, VOLUME, VALOR, DATA, HORA, CODIGO_VENDEDOR from "
                               "ABASTECIMENTOS where DELETED = 'F' order by INDEXFIELD"));
    if (!q.abra()) return false;
    // Little-endian fields at the places the tills read.
    const auto int32 = [](char* p, int32_t v) { std::memcpy(p, &v, 4); };
    const auto int64 = [](char* p, int64_t v) { std::memcpy(p, &v, 8); };
    const auto texto = [](char* p, const QString& s, int largura) {
        const QByteArray b = Codec::paraWin1252(s).left(largura);
        p[0] = char(b.size());
        std::memcpy(p + 1, b.constData(), size_t(b.size()));
    };
    for (; !q.eof(); q.proximo()) {
        QByteArray r(92, '\0');
        char* p = r.data();
        int32(p, q.campo(QStringLiteral("INDEXFIELD")).inteiro());
        texto(p + 5, q.campo(QStringLiteral("BICO")).texto().trimmed(), 5);
        int64(p + 12, q.campo(QStringLiteral("PPL")).valor().bruto());
        int64(p + 20, q.campo(QStringLiteral("VOLUME")).valor().bruto());
        int64(p + 28, q.campo(QStringLiteral("VALOR")).valor().bruto());
        const QString data = DiaSerialToData(q.campo(QStringLiteral("DATA")).inteiro());
        int32(p + 44, data.left(2).toInt());
        texto(p + 48, MinutosToHora(q.campo(QStringLiteral("HORA")).inteiro()).left(5), 5);
        int32(p + 72, q.campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro());
        dados += r;
    }
    return true;
}

QString ModuloArquivosAutomacao::arquivoAbastecimentos() const {
    const QString pastaDados = caminho(pasta_, QStringLiteral("AUTOMACAO/DATA/"));
    QDir().mkpath(pastaDados);
    return caminho(pastaDados, QStringLiteral("ABASTECIMENTOS.NET"));
}

ModuloArquivosAutomacao::Resposta ModuloArquivosAutomacao::abastecimentos() {
    QByteArray dados;
    if (!leiaAbastecimentos(dados)) return {QStringLiteral(".RET"), dados};
    // The module's own list of fuelings not yet sold, which the tills read without asking.
    SubstituaArquivo(arquivoAbastecimentos(), dados);
    return {QStringLiteral(".RET"), dados};
}

ModuloArquivosAutomacao::Resposta ModuloArquivosAutomacao::abastecimentosRepetidos() {
    Resposta r = abastecimentos();
    if (r.conteudo.size() < 92) return r;
    // The first record again, its volume and amount a tenth of what the pump delivered.
    QByteArray copia = r.conteudo.left(92);
    for (int campo : {20, 28}) {
        int64_t v = 0;
        std::memcpy(&v, copia.constData() + campo, 8);
        v /= 10;
        std::memcpy(copia.data() + campo, &v, 8);
    }
    r.conteudo += copia;
    return r;
}

void ModuloArquivosAutomacao::GraveAbastecimentosNET() { abastecimentos(); }

bool ModuloArquivosAutomacao::AcompanheAbastecimentos() {
    QByteArray dados;
    if (!leiaAbastecimentos(dados)) return false;
    // Written only when it changed: the status bar reads it again only on a new modification time.
    const QString arquivo = arquivoAbastecimentos();
    QFile atual(arquivo);
    if (atual.open(QIODevice::ReadOnly) && atual.size() == dados.size() && atual.readAll() == dados) return false;
    atual.close();
    return SubstituaArquivo(arquivo, dados);
}

ModuloArquivosAutomacao::Resposta ModuloArquivosAutomacao::cartaoRFID(const QString& comando, const QStringList& pedido) {
    const QString letra = comando.left(1);
    const auto ret = [](const QString& linha) { return Resposta{QStringLiteral(".RET"), textoModulo({linha})}; };
    QString linha = pedido.value(0);
    const QString prefixo = letra + QStringLiteral("_RFID_REQ=");
    if (!linha.startsWith(prefixo)) return ret(QStringLiteral("ERRO - Pedido inválido"));
    linha = linha.mid(prefixo.size());
    const QString cartao = ExtraiaProximoCampo(DelimitadorCampos, linha);
    if (cartao.isEmpty()) return ret(QStringLiteral("ERRO - Cartão não informado"));
    QStringList cartoes;
    linhasModulo(estado("CARTOES_RFID.TXT"), cartoes);
    int32_t id = 0, maior = 0;
    int posicao = -1;
    for (int i = 0; i < cartoes.size(); ++i) {
        const int32_t n = cartoes[i].section(QLatin1Char('='), 0, 0).toInt();
        maior = qMax(maior, n);
        if (cartoes[i].section(QLatin1Char('='), 1) == cartao) {
            id = n;
            posicao = i;
        }
    }
    const bool grava = letra == QLatin1String("G");
    if (grava && id == 0) {
        id = maior + 1;
        cartoes << QString::number(id) + '=' + cartao;
    } else if (!grava) {
        if (id == 0) return ret(QStringLiteral("ERRO - Cartão não cadastrado"));
        cartoes.removeAt(posicao);
    }
    // The board's memory is mirrored in CBC_RFID, where the tills list it.
    const UsoBancoModulo uso(abraBanco, fecheBanco);
    if (!uso.aberto()) return ret(QStringLiteral("ERRO - Banco de dados indisponível"));
    Transacao t(&simulador_.conexao());
    Consulta q(&simulador_.conexao(), &t);
    q.definaSQL(grava ? QStringLiteral("update or insert into CBC_RFID (ID, CARTAO) values (:ID, :CARTAO) matching (ID)")
                      : QStringLiteral("delete from CBC_RFID where ID = :ID"));
    q.parametro(QStringLiteral("ID"), id);
    if (grava) q.parametro(QStringLiteral("CARTAO"), cartao);
    if (!q.execute() || !t.confirme()) return ret(QStringLiteral("ERRO - Falha ao gravar a memória de cartões"));
    graveLinhasModulo(estado("CARTOES_RFID.TXT"), cartoes);
    return ret(letra + QStringLiteral("_RFID_RET=") + QString::number(id));
}
