#include "customers/registry/placas_clientes.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/ordenacao.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "data/records/busca.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>

#include <memory>

namespace {

constexpr int TamanhoCidade = 76;

// Walks the index entries of the plate's key; visite answers true to stop.
void percorraPlaca(const QString& placa, const std::function<bool(const RegIndicePlacaCliente&)>& visite) {
    const QString normalizada = NormalizePlaca(placa);
    if (normalizada.isEmpty()) return;
    const int32_t chave = ChavePlaca(normalizada);
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoIndicePlacasClientes(), RegIndicePlacaCliente::Tamanho);
    if (!a) return;
    RegIndicePlacaCliente e;
    const int32_t p = BusqueRegistroPorChave(*a, chave, e);
    if (p < 0) return;
    const int64_t n = a->quantidade();
    for (int64_t i = p; i < n; ++i) {
        if (i > p && (!a->posicione(i) || !a->leia(e.dados()))) return;
        if (e.chave() != chave) return;
        if (e.leia<"PLACA">() == normalizada && visite(e)) return;
    }
}

}  // namespace

QString ArquivoPlacasClientes() { return ArquivoDados(QStringLiteral("CLIENTES_PLACAS.DAT")); }
QString ArquivoIndicePlacasClientes() { return ArquivoDados(QStringLiteral("CLIENTES_PLACAS.IDX")); }
QString ArquivoMensagensClientes() { return ArquivoDados(QStringLiteral("W6169015_PRG.DAT")); }

QString NormalizePlaca(const QString& placa) {
    QString p = placa;
    if (p.size() == 7) p.insert(3, '-');
    return p.size() == 8 ? p : QString();
}

int32_t ChavePlaca(const QString& placa) { return int32_t(ReturnSomaPonderada(placa)); }

bool ListePlacasCliente(int32_t indice, QStringList& lista) {
    lista.clear();
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoPlacasClientes(), RegPlacaCliente::Tamanho);
    if (!a) return false;
    RegPlacaCliente r;
    const int32_t p = BusqueRegistroPorChave(*a, indice, r);
    if (p < 0) return false;
    const int64_t n = a->quantidade();
    for (int64_t i = p; i < n; ++i) {
        if (i > p && (!a->posicione(i) || !a->leia(r.dados()))) break;
        if (r.chave() != indice) break;
        lista << DelimitadorCampos + r.leia<"PLACA">() + DelimitadorCampos + DelimitadorCampos +
                     r.leia<"DESCRICAO">() + DelimitadorCampos;
    }
    std::stable_sort(lista.begin(), lista.end(), [](const QString& x, const QString& y) {
        return ReturnCampo(0, DelimitadorCampos, x) < ReturnCampo(0, DelimitadorCampos, y);
    });
    return !lista.isEmpty();
}

int32_t ReturnIndexCliente_ByPlaca(const QString& placa) {
    int32_t indice = 0;
    percorraPlaca(placa, [&](const RegIndicePlacaCliente& e) {
        indice = e.leia<"INDEXFIELD">();
        return true;
    });
    return indice;
}

bool ListeClientes_ByPlaca(const QString& placa, QStringList& lista) {
    lista.clear();
    percorraPlaca(placa, [&](const RegIndicePlacaCliente& e) {
        lista << QString::number(e.leia<"INDEXFIELD">());
        return false;
    });
    return !lista.isEmpty();
}

int16_t SalvePlacaCliente(const RegPlacaCliente& placa) {
    if (GraveRegistroOrdenado(ArquivoPlacasClientes(), placa, true) != 0) return 1;
    RegIndicePlacaCliente e;
    const QString texto = placa.leia<"PLACA">();
    e.grave<"CHAVE">(ChavePlaca(texto));
    e.grave<"PLACA">(texto);
    e.grave<"INDEXFIELD">(placa.leia<"INDEXFIELD">());
    e.grave<"DESCRICAO">(placa.leia<"DESCRICAO">());
    // By key, then plate, then customer.
    const int32_t chave = e.chave();
    const int32_t cliente = placa.leia<"INDEXFIELD">();
    auto lugar = [&](ArquivoRegistros& a) {
        return lugarApos(a, [&](const char* r) {
            const RegIndicePlacaCliente x = RegIndicePlacaCliente::deBytes(QByteArrayView(r, RegIndicePlacaCliente::Tamanho));
            if (x.chave() != chave) return x.chave() < chave ? -1 : 1;
            const int c = QString::compare(x.leia<"PLACA">(), texto);
            if (c != 0) return c < 0 ? -1 : 1;
            return x.leia<"INDEXFIELD">() <= cliente ? -1 : 1;
        });
    };
    return insiraRegistroOrdenado(ArquivoIndicePlacasClientes(), e.dados(), RegIndicePlacaCliente::Tamanho, true, true,
                                  lugar) == 0
               ? 0
               : 2;
}

QStringList MensagensValidasCliente(int32_t codigoPemu) {
    QStringList mensagens;
    if (codigoPemu <= 0) return mensagens;
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoMensagensClientes(), RegMensagemCliente::Tamanho);
    if (!a) return mensagens;
    const int32_t hoje = ReturnDiaSerialHoje();
    RegMensagemCliente m;
    const int32_t p = BusqueRegistroPorChave(*a, codigoPemu, m);
    if (p < 0) return mensagens;
    const int64_t n = a->quantidade();
    for (int64_t i = p; i < n; ++i) {
        if (i > p && (!a->posicione(i) || !a->leia(m.dados()))) break;
        if (m.chave() != codigoPemu) continue;
        if (m.leia<"DELETED">() || m.leia<"DIAINICIAL">() > hoje || m.leia<"DIAFINAL">() < hoje) continue;
        mensagens << m.leia<"MENSAGEM">();
    }
    return mensagens;
}

void ExibaMensagemCliente(int32_t codigoPemu) {
    for (const QString& m : MensagensValidasCliente(codigoPemu)) {
        EmitaBipe();
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - MENSAGEM PARA O CLIENTE"), m, bdOk, mrOk, 0, 10, mrOk);
    }
}

CidadesIBGE& cidadesIBGE() {
    static CidadesIBGE c;
    return c;
}

void CarregueCidadesIBGE() {
    CidadesIBGE& c = cidadesIBGE();
    c = CidadesIBGE();
    QFile f(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("IBGE.DAT")));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray dados = f.readAll();
    for (qsizetype i = 0; i + TamanhoCidade <= dados.size(); i += TamanhoCidade) {
        const char* r = dados.constData() + i;
        const auto byte = [r](int k) { return static_cast<unsigned char>(r[k]); };
        if (byte(0) > 60 || byte(61) > 8) continue;  // not a city record
        c.nomes << Codec::deWin1252(QByteArrayView(r + 1, byte(0)));
        c.codigos << Codec::deWin1252(QByteArrayView(r + 62, byte(61)));
        c.ufs << QString::number(byte(70) | byte(71) << 8);
    }
}

int32_t ReturnCodigoIBGE_ByCidadeUF(const QString& cidade, const QString& uf) {
    const QString nome = UpperCaseAcentuado(cidade.trimmed());
    const int estado = ReturnCodigoIBGE_UF(UpperCaseAcentuado(uf.trimmed()));
    if (estado <= 0 || nome.isEmpty()) return 0;
    const CidadesIBGE& c = cidadesIBGE();
    const QString textoEstado = QString::number(estado);
    for (qsizetype i = 0; i < c.nomes.size(); ++i)
        if (c.ufs.at(i) == textoEstado && c.nomes.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return c.codigos.at(i).toInt();
    for (qsizetype i = 0; i < c.nomes.size(); ++i)
        if (c.ufs.at(i) == textoEstado && c.nomes.at(i).startsWith(nome)) return c.codigos.at(i).toInt();
    return 0;
}

QString FormateEnderecoCliente(const RegCliente& c) {
    const QString logradouro = c.leia<"LOGRADOURO">();
    if (logradouro.isEmpty()) return {};
    QString t = logradouro;
    if (c.leia<"NUMERO">() > 0) {
        // " N." only after a street name whose next-to-last character is a digit.
        const bool comN = logradouro.size() >= 2 && logradouro.at(logradouro.size() - 2).isDigit();
        t += (comN ? QStringLiteral(" N.") : QString()) + ' ' + QString::number(c.leia<"NUMERO">());
    }
    if (!c.leia<"COMPLEMENTO">().isEmpty()) t += '/' + c.leia<"COMPLEMENTO">();
    if (!c.leia<"BAIRRO">().isEmpty()) t += ", " + c.leia<"BAIRRO">();
    if (!c.leia<"CIDADE">().isEmpty()) t += ", " + c.leia<"CIDADE">();
    if (!c.leia<"UF">().isEmpty()) t += '/' + c.leia<"UF">();
    if (!c.leia<"CEP">().isEmpty()) t += ", CEP " + c.leia<"CEP">();
    return t;
}
