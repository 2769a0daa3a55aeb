#include "fiscal/coupons/cat52.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/dialogs/calendario_dlg.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_formas_pagamento.h"
#include "fiscal/coupons/registros_cupons.h"
#include "fiscal/legal/documentos_periodo.h"
#include "fiscal/legal/campos_paf.h"
#include "fiscal/legal/movimento_ecf.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "printers/assinatura_ead.h"
#include "registry/arquivos_cadastros.h"
#include "registry/formas/formas_pagamento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace cat52_dia {

QString Digitos(const QString& s) {
    QString d;
    for (QChar c : s)
        if (c.isDigit()) d += c;
    return d;
}

QString HoraSemDoisPontos(const QString& hora) { return Digitos(hora).left(4).rightJustified(4, '0') + QStringLiteral("00"); }

QString Unidade(int codigo) {
    switch (codigo) {
    case 0: return QStringLiteral("Un");
    case 1: return QStringLiteral("L");
    case 2: return QStringLiteral("Kg");
    case 3: return QStringLiteral("m3");
    default: return {};
    }
}

QString DescricaoForma(int32_t codigo) {
    RegFormaPagamento f;
    if (ReturnFormaPagamento_ByIndex(codigo, f)) {
        const QString d = f.leia<"DESCRICAOFISCAL">().trimmed();
        if (!d.isEmpty()) return d;
    }
    return QStringLiteral("PGTO BD ") + QString::number(codigo) + QStringLiteral(" N/D");
}

QString NomeTotalizadorZ(const QString& nome) {
    const QString n = nome.trimmed().left(5);
    if (n == QLatin1String("F")) return QStringLiteral("F1");
    if (n == QLatin1String("I")) return QStringLiteral("I1");
    if (n == QLatin1String("N")) return QStringLiteral("N1");
    if (n == QLatin1String("CANC")) return QStringLiteral("Can-T");
    if (n == QLatin1String("DESC")) return QStringLiteral("DT");
    if (n == QLatin1String("ACRE")) return QStringLiteral("AT");
    return {};
}

// Street and district, ", " city, "/" state: the separators only where the station has the
// parts, so a station without an address gives blanks, not a field starting with a blank.
QString Endereco(const EstadoMain& m) {
    QString e = (m.Logradouro.trimmed() + ' ' + m.Bairro.trimmed()).trimmed();
    const QString cidade = (m.Cidade.trimmed() + (m.UF.trimmed().isEmpty() ? QString() : '/' + m.UF.trimmed()));
    if (!cidade.isEmpty()) e = e.isEmpty() ? cidade : e + QStringLiteral(", ") + cidade;
    return e;
}

}  // namespace cat52_dia

using namespace cat52_dia;

const QVector<MarcaECF>& MarcasECF() {
    static const QVector<MarcaECF> m = {
        {"BEMATECH", "BE", {{"MP-20 FI II ECF-IF", '6'}, {"ECF-IF MP-20 FI", '1'}, {"ECF-IF MP-40 FI", '3'},
                            {"MP-20 FI DUAL ECF-IF", '5'}, {"MP-40 FI II ECF-IF", '8'}, {"MP/20 FI II ECF-IF", 'A'}}},
        {"DARUMA AUTOMACAO", "DR", {{"FS-345", '4'}, {"ECF-IF FS 500", '1'}, {"ECF-IF FS2000", '2'}, {"FS-318", '3'},
                                    {"PRINT PLUS FS-335", '5'}}},
        {"EAGLE", "EA", {{"PRINTER 2000 ECF-IF", '1'}, {"PRINTER 2000 II ECF-IF", '2'}, {"PRINTER 2001 ECF-IF", '4'},
                         {"PRINTER 2002 II", '5'}, {"PRINTER 2002 II ECF-IF", '6'}, {"ECF IF 400 2E", '7'}}},
        {"ELGIN", "EL", {{"ECF IF 500 1E", '1'}}},
        {"ITAUTEC", "IP", {{"POS 4000 ECF-IF/1E BR", '7'}, {"POS 4000 1E", '4'}, {"POS 4000 3E", '5'},
                           {"POS 4000 ECF-IF/1E", '6'}, {"POS 4000 ECF-IF/3E", '8'}, {"POS 4000 ECF-IF/3E BR", '9'},
                           {"POS ECF IF/2E M", 'A'}, {"POS4000 ECF-IF/1E II", 'B'}, {"POS4000 ECF-IF/3E II", 'C'}}},
        {"SCHALTER", "SC", {{"D PRINT", '1'}, {"D PRINT ECF", '2'}, {"ECF IF SCFI 1E", '3'}, {"S PRINT", '4'},
                            {"T PRINT", '5'}, {"T PRINT-ECF", '6'}}},
        {"SWEDA", "SW", {{"IF S-7000 III", '1'}, {"IF S-7000I", '2'}, {"IF S-7000IE", '3'}, {"IF S-7000II", '4'},
                         {"IF S-9000I", '5'}, {"IF S-9000IE", '6'}, {"IF S-9000II", '7'}, {"IF S-9000IIE", '8'},
                         {"IF S-9000IIIE", '9'}}},
        {"URANO", "UR", {{"ECF-IF URANO/1EFREST", '1'}, {"ECF-IF URANO/2EFCR", '2'}, {"KIT URANO/2EFC", '3'},
                         {"URANO/1EFC", '4'}, {"URANO/2EFC", '5'}, {"URANO/2EFE", '6'}, {"ZPM/1EF", '7'}}},
        {"YANCO", "YA", {{"ECF-IF YANCO 8000", '1'}, {"ECF-IF YANCO 8500", '2'}}},
    };
    return m;
}

QString ReturnCaractereNumero(int numero) {
    if (numero >= 1 && numero <= 9) return QString::number(numero);
    if (numero >= 10 && numero <= 31) return QString(QChar('A' + numero - 10));
    return {};
}

bool ReturnNomeArquivoCAT52(const IdentificacaoCAT52& id, const QString& data, QString& nome) {
    nome.clear();
    const auto& marcas = MarcasECF();
    if (!DataValida(data) || id.marca < 0 || id.marca >= marcas.size()) return false;
    const MarcaECF& m = marcas[id.marca];
    if (id.modelo < 0 || id.modelo >= m.modelos.size()) return false;
    const QDate d = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    const QString dia = ReturnCaractereNumero(d.day()), mes = ReturnCaractereNumero(d.month()),
                  ano = ReturnCaractereNumero(d.year() % 100);
    if (dia.isEmpty() || mes.isEmpty() || ano.isEmpty()) return false;
    if (id.numeroSerie.trimmed().size() < 5) return false;
    nome = QLatin1String(m.codigo) + QChar(m.modelos[id.modelo].codigo) + id.numeroSerie.trimmed().right(5) + '.' + dia + mes + ano;
    return true;
}

QString GeradorCAT52::totalizadorParcial(const QString& codigo) {
    if (!codigo.contains('T') && !codigo.contains('S')) return codigo.leftJustified(7, ' ', true);
    int posicao = ordemAliquotas_.indexOf(codigo);
    if (posicao < 0) {
        ordemAliquotas_.append(codigo);
        posicao = ordemAliquotas_.size() - 1;
    }
    return (IntToStrZeros(2, posicao + 1) + codigo).leftJustified(7, ' ', true);
}

ResultadoDiaCAT52 GeradorCAT52::MonteLinhasDia(int32_t dia, QStringList& linhas, QString* mensagem) {
    linhas.clear();
    ordemAliquotas_.clear();
    const auto diga = [&](const QString& m) {
        if (mensagem) *mensagem = m;
    };
    QVector<RegReducaoZ> zs;
    if (!LeiaReducoesZ(dia, dia, id_.numeroECF, zs)) {
        diga(QStringLiteral("Erro de leitura nos registros de Redução Z do dia ") + DiaSerialToData(dia) + '!');
        return ResultadoDiaCAT52::ErroLeitura;
    }
    if (zs.isEmpty()) {
        diga(QStringLiteral("ATENÇÃO\r\rInformações de movimento (REDUÇÃO Z) do dia ") + DiaSerialToData(dia) +
             QStringLiteral(" NÃO encontradas! Certifique-se que a Redução Z deste dia foi devidamente lançada no sistema e tente "
                            "novamente."));
        return ResultadoDiaCAT52::SemReducaoZ;
    }
    const auto& marca = MarcasECF().value(id_.marca);
    const QString nomeMarca = QLatin1String(marca.nome);
    const QString modelo = id_.modelo >= 0 && id_.modelo < marca.modelos.size() ? QLatin1String(marca.modelos[id_.modelo].nome) : QString();
    const QString mf = id_.mfAdicional.left(1);
    QStringList e12, e13, e14, e15, e16, e21;
    QString falha;
    const auto guarde = [&](QStringList& grupo, const LinhaPAF& l) {
        if (falha.isEmpty() && !l.falha().isEmpty()) falha = l.falha();
        grupo << l.texto();
    };
    const auto ident = [&](LinhaPAF& l, const QString& serie) -> LinhaPAF& {
        return l.a(serie, 20).a(mf, 1).a(modelo, 20).n(id_.numeroUsuario, 2);
    };
    const RegReducaoZ& ultimo = zs.last();
    const QString serieZ = ultimo.leia<"NUMEROSERIEECF">();
    for (const RegReducaoZ& z : zs) {
        const QString serie = z.leia<"NUMEROSERIEECF">();
        const int32_t crz = z.leia<"REDUCOES">();
        int32_t emissao = z.leia<"DTEMISSAOREDUCAOZ">();
        if (emissao <= 0) emissao = z.leia<"DATAGERACAO">() > 0 ? z.leia<"DATAGERACAO">() : z.leia<"DATA">();
        LinhaPAF l12(QStringLiteral("E12"));
        ident(l12, serie).n(crz, 6).n(z.leia<"COOREDUCAOZ">(), 6).n(z.leia<"REINICIOS">(), 6).d(z.leia<"DATA">()).d(emissao)
            .h(z.leia<"HREMISSAOREDUCAOZ">()).v(2, 14, z.leia<"VENDABRUTA">()).a(QStringLiteral("S"), 1);
        guarde(e12, l12);
        for (const RegReducaoZAliquota& t : ReturnAliquotasZ(z.chave())) {
            const QString nome = t.leia<"TOTALIZADOR">();
            const Valor aliquota = TextoToValor(nome.trimmed());
            QString codigo;
            if (aliquota > Valor()) {
                bool cabe = true;
                codigo = totalizadorParcial(QStringLiteral("T") + FormateCampoNumerico(2, 4, aliquota, &cabe));
            } else {
                codigo = NomeTotalizadorZ(nome);
            }
            if (codigo.trimmed().isEmpty() || t.leia<"VALOR">() <= Valor()) continue;
            LinhaPAF l13(QStringLiteral("E13"));
            ident(l13, serie).n(crz, 6).a(codigo, 7).v(2, 13, t.leia<"VALOR">());
            guarde(e13, l13);
        }
        // The other documents of the printer in the Z's range, of the day or the one after.
        QVector<RegDocumentoNaoFiscal> docs;
        if (!LeiaPorDia<LayoutDocumentoNaoFiscal>(ArquivoPDV(QStringLiteral("W6169153.DAT")), dia, dia + 1, docs)) {
            diga(QStringLiteral("Erro de leitura no arquivo de documentos não fiscais do dia ") + DiaSerialToData(dia) + '!');
            return ResultadoDiaCAT52::ErroLeitura;
        }
        static const char* denominacoes[] = {"RZ", "LX", "MF", "CC", "CN", "NC", "RG"};
        for (const RegDocumentoNaoFiscal& d : docs) {
            const int coo = d.leia<"COO">();
            if (d.leia<"DELETADO">() || d.leia<"NUMERO_PDV">() != id_.numeroECF || coo < z.leia<"PRIMEIROCOO">() ||
                coo > z.leia<"ULTIMOCOO">())
                continue;
            const int tipo = d.leia<"TIPO">();
            LinhaPAF l16(QStringLiteral("E16"));
            ident(l16, serie).n(coo, 6).n(d.leia<"GNF">(), 6).n(d.leia<"GRG">(), 6).n(d.leia<"CDC">(), 4)
                .n(tipo == 0 ? crz : d.leia<"CRZ">(), 6).a(QLatin1String(tipo >= 0 && tipo <= 6 ? denominacoes[tipo] : "LX"), 2)
                .d(d.leia<"DATA">()).h(d.leia<"HORA">());
            guarde(e16, l16);
        }
        // The coupons of the Z: dated the movement day or the calendar day after it.
        const int32_t movimento = z.leia<"DATA">();
        QVector<RegCupomIDX> entradas;
        if (!LeiaPorDia<LayoutCupomIDX>(ArquivoCupomIDX(), movimento, SomeDiasDiaSerial(movimento, 1), entradas)) {
            diga(QStringLiteral("Erro de leitura no índice de cupons do dia ") + DiaSerialToData(dia) + '!');
            return ResultadoDiaCAT52::ErroLeitura;
        }
        for (const RegCupomIDX& e : entradas) {
            const int32_t chave = e.leia<"INDEXFIELD">();
            RegCupom c;
            if (!ReturnCupom_ByIndexField(c, chave)) {
                // A coupon left out would leave a signed file that looks whole: the day is refused.
                diga(QStringLiteral("Erro de leitura no arquivo principal de cupons fiscais do registro código BD ") +
                     QString::number(chave) + QStringLiteral(" de ") + DiaSerialToData(e.leia<"DIA">()) +
                     QStringLiteral("! O arquivo deste dia não foi gerado."));
                return ResultadoDiaCAT52::ErroLeitura;
            }
            const int32_t coo = c.leia<"NUMERO_COO">();
            if (c.leia<"IDCOPIA">() != z.leia<"NUMEROECF">() || coo < z.leia<"PRIMEIROCOO">() || coo > z.leia<"ULTIMOCOO">())
                continue;
            const bool cancelado = c.leia<"CANCELADO">();
            Valor total = c.leia<"TOTAL">(), descAcres = c.leia<"DESCACRES">();
            if (cancelado && c.leia<"FORMAPG_COD">(0) < 1) total = descAcres = Valor();
            LinhaPAF l14(QStringLiteral("E14"));
            ident(l14, serie).a(QStringLiteral("000000"), 6).n(coo, 6).dt(c.leia<"DATA">()).v(2, 14, total - descAcres)
                .v(2, 13, descAcres < Valor() ? descAcres : Valor()).a(QStringLiteral("V"), 1)
                .v(2, 13, descAcres >= Valor() ? descAcres : Valor()).a(QStringLiteral("V"), 1).v(2, 14, total)
                .a(cancelado ? QStringLiteral("S") : QStringLiteral("N"), 1).a(QString(13, '0'), 13)
                .a(descAcres < Valor() ? QStringLiteral("D") : QStringLiteral("A"), 1).a(c.leia<"CLIENTE_NOME">().trimmed(), 40)
                .n(Digitos(c.leia<"CPFCNPJ">()).toLongLong(), 14);
            guarde(e14, l14);
            for (int s = 0; s < 4; ++s) {
                const int32_t forma = c.leia<"FORMAPG_COD">(s);
                const Valor valor = c.leia<"VALOR">(s);
                if (forma <= 0 || valor <= Valor()) continue;
                LinhaPAF l21(QStringLiteral("E21"));
                ident(l21, serie).n(coo, 6).a(QStringLiteral("000000"), 6).a(QStringLiteral("000000"), 6)
                    .a(DescricaoForma(forma), 15).v(2, 13, valor).a(QStringLiteral("N"), 1).a(QString(13, '0'), 13);
                guarde(e21, l21);
            }
            for (const RegCupomProduto& i : ItensDoCupom(chave)) {
                const int tipo = i.leia<"TIPOITEM">();
                if (tipo == 4) continue;
                const Valor aliquota = i.leia<"ALIQUOTA_ICMS">();
                QString codigo;
                bool cabe = true;
                if (aliquota == TextoToValor(QStringLiteral("999"))) codigo = QStringLiteral("I1");
                else if (aliquota > Valor()) codigo = QLatin1String(tipo <= 1 ? "T" : "S") + FormateCampoNumerico(2, 4, aliquota, &cabe);
                else if (tipo <= 1 && i.leia<"ICMSST">()) codigo = QStringLiteral("F1");
                const QString totalizador = codigo.isEmpty() ? QString(7, ' ') : totalizadorParcial(codigo);
                const ValoresItemE15 v = ValoresItemCAT52(i, c.leia<"CLIENTE_COD">() == -1000, precoEspecial);
                LinhaPAF l15(QStringLiteral("E15"));
                ident(l15, serie).n(coo, 6).a(QStringLiteral("000000"), 6).n(i.leia<"NUMERO_ITEM">(), 3)
                    .a(QString::number(i.leia<"PRODUTO_CODBARRAS">().parteInteira()), 14)
                    .a(i.leia<"PRODUTO_FIGURACAO">().trimmed().left(60), 100).v(3, 7, v.quantidade)
                    .a(Unidade(i.leia<"PRODUTO_UNMEDIDA">()), 3).v(3, 8, v.preco).v(2, 8, v.desconto).v(2, 8, v.acrescimo)
                    .v(2, 14, i.leia<"TOTAL">()).a(totalizador, 7).a(i.leia<"CANCELADO">() ? QStringLiteral("S") : QStringLiteral("N"), 1)
                    .a(QStringLiteral("0000000"), 7).a(QString(13, '0'), 13).a(QString(13, '0'), 13).a(QStringLiteral("A"), 1)
                    .a(QStringLiteral("3"), 1).a(QStringLiteral("3"), 1);
                guarde(e15, l15);
            }
        }
    }
    const EstadoMain& m = frmMain();
    const IdentificacaoPAF paf = IdentificacaoPrograma();
    const QString cnpj = QString::number(Digitos(m.CNPJ).toLongLong()).rightJustified(14, '0');
    LinhaPAF l00(QStringLiteral("E00"));
    l00.a(serieZ, 20).a(mf, 1).n(id_.numeroUsuario, 2).a(QStringLiteral("ECF-IF"), 7).a(nomeMarca, 20).a(modelo, 20)
        .a(QStringLiteral("000000"), 6).a(QStringLiteral("00"), 2).a(Digitos(paf.cnpjDesenvolvedor).rightJustified(14, '0'), 14)
        .a(QString(14, '0'), 14).a(Digitos(paf.ieDesenvolvedor).rightJustified(14, '0'), 14).a(paf.razaoDesenvolvedor, 40)
        .a(paf.nomePrograma, 40).a(QStringLiteral("v") + m.VersaoSistema.left(8), 10).a({}, 42).a({}, 42);
    LinhaPAF l01(QStringLiteral("E01"));
    l01.a(serieZ, 20).a(mf, 1).a(QStringLiteral("ECF-IF"), 7).a(nomeMarca, 20).a(modelo, 20).a(id_.versaoSB, 10)
        .dt(id_.dataGravacaoSB).a(HoraSemDoisPontos(id_.horaGravacaoSB), 6).n(id_.numeroECF, 3).a(cnpj, 14)
        .a(QStringLiteral("APL"), 3).n(ultimo.leia<"REDUCOES">(), 6).n(ultimo.leia<"REDUCOES">(), 6).d(ultimo.leia<"DATA">())
        .d(ultimo.leia<"DATA">()).a(QStringLiteral("01.00.00"), 8).a(QStringLiteral("PC5207 01.00.00"), 15);
    LinhaPAF l02(QStringLiteral("E02"));
    l02.a(serieZ, 20).a(mf, 1).a(modelo, 20).a(cnpj, 14).a(Digitos(m.InscricaoEstadual), 14).a(m.RazaoSocial, 40)
        .a(Endereco(m), 120).dt(id_.dataCadastroUsuario)
        .a(HoraSemDoisPontos(id_.horaCadastroUsuario), 6).n(id_.croCadastroUsuario, 6).v(2, 18, ultimo.leia<"GTFINAL">())
        .n(id_.numeroUsuario, 2);
    for (const LinhaPAF* l : {&l00, &l01, &l02})
        if (falha.isEmpty() && !l->falha().isEmpty()) falha = l->falha();
    if (!falha.isEmpty()) {
        // A value cut to its field would sign a wrong amount: the day is refused instead.
        diga(QStringLiteral("Arquivo CAT/52 do dia ") + DiaSerialToData(dia) + QStringLiteral(" não gerado: ") + falha + '.');
        return ResultadoDiaCAT52::Recusado;
    }
    linhas << l00.texto() << l01.texto() << l02.texto() << e12 << e13 << e14 << e15 << e16 << e21;
    return ResultadoDiaCAT52::Gravado;
}

PrecoEspecialCAT52 LeiaPrecoEspecialCAT52() {
    QStringList config;
    CarregueConfigINI(config);
    const QString secao = QStringLiteral("Impressora Fiscal - Configuracoes");
    const auto chave = [&](const char* nome) {
        return !LeiaINI(secao, QString::fromUtf8(nome), config).startsWith('N');
    };
    PrecoEspecialCAT52 o;
    o.desconto = chave("Imprimir o valor do desconto no cupom fiscal para clientes que possuírem tabela de preço especial previamente definida");
    o.acrescimo = chave("Imprimir o valor do acréscimo no cupom fiscal para clientes que possuírem tabela de preço especial previamente definida");
    static const QList<int> semAcrescimo = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 17, 18, 20, 21, 22, 23, 24, 26, 27, 28, 29, 100};
    if (semAcrescimo.contains(frmMain().ModeloECF)) o.acrescimo = false;
    return o;
}

ValoresItemE15 ValoresItemCAT52(const RegCupomProduto& item, bool semAjuste, const PrecoEspecialCAT52& opcoes) {
    ValoresItemE15 v{item.leia<"QUANTIDADE">(), item.leia<"PRECO_VENDA">(), Valor(), Valor()};
    const Valor ajuste = semAjuste ? Valor() : item.leia<"DESCACRES_ITEM">();
    const Valor total = item.leia<"TOTAL">();
    // The printer registered total + discount (or total - surcharge) at its own unit price.
    Valor registrado;
    if (ajuste < Valor() && opcoes.desconto) {
        v.desconto = Valor() - ajuste;
        registrado = total + v.desconto;
    } else if (ajuste > Valor() && opcoes.acrescimo) {
        v.acrescimo = ajuste;
        registrado = total - v.acrescimo;
    } else {
        return v;
    }
    if (v.quantidade <= Valor() || registrado <= Valor()) return v;
    v.preco = ArredondeValor(3, registrado.divididoPor(v.quantidade));
    CalculeQuantidadePeloTotal(v.quantidade, registrado, v.preco);
    return v;
}

ResultadoDiaCAT52 GeradorCAT52::GereArquivoDia(int32_t dia, QString* arquivo, QString* mensagem) {
    QStringList linhas;
    const ResultadoDiaCAT52 r = MonteLinhasDia(dia, linhas, mensagem);
    if (r != ResultadoDiaCAT52::Gravado) return r;
    QString nome;
    if (!ReturnNomeArquivoCAT52(id_, DiaSerialToData(dia), nome)) {
        if (mensagem)
            *mensagem = QStringLiteral("Não é possível montar o nome do arquivo CAT/52 do dia ") + DiaSerialToData(dia) +
                        QStringLiteral(" (marca, modelo ou ano sem código)!");
        return ResultadoDiaCAT52::SemNome;
    }
    const QString caminhoArquivo = caminho(id_.pasta, nome);
    switch (GraveLinhasAssinadasEAD(caminhoArquivo, std::move(linhas))) {
    case FalhaArquivoAssinado::Nenhuma: break;
    case FalhaArquivoAssinado::Gravacao:
        if (mensagem)
            *mensagem = QStringLiteral("Erro ao salvar em disco arquivo \"") + caminhoArquivo + QStringLiteral("\" com movimento do dia ") +
                        DiaSerialToData(dia) + QStringLiteral("!\rVerifique o espaço disponível em disco e tente novamente!");
        return ResultadoDiaCAT52::ErroGravacao;
    case FalhaArquivoAssinado::Assinatura:
        if (mensagem) *mensagem = QStringLiteral("Erro ao gerar registro EAD de validação MD5 do arquivo magnético!");
        return ResultadoDiaCAT52::ErroAssinatura;
    }
    if (arquivo) *arquivo = caminhoArquivo;
    return ResultadoDiaCAT52::Gravado;
}

TelaCAT52::TelaCAT52() {}

namespace cat52_dia {
QString ArquivoIdentificacao(int32_t ecf) { return caminho(frmMain().PastaPDV, QStringLiteral("CAT52_%1.NFO").arg(IntToStrZeros(3, ecf))); }
}  // namespace cat52_dia

bool TelaCAT52::CarregueDadosECF() {
    const EstadoMain& m = frmMain();
    id.numeroSerie = m.NumeroSerieECF.left(20);
    QStringList historico;
    if (LeiaArquivoTexto(caminho(m.PastaPDV, QStringLiteral("ECF_%1.ECF").arg(id.numeroECF)), historico) == LeituraArquivo::Ok) {
        while (!historico.isEmpty() && historico.last().trimmed().isEmpty()) historico.removeLast();
        if (!historico.isEmpty()) {
            const QString l = historico.last();
            const qsizetype barra = l.indexOf('|');
            id.numeroSerie = (barra < 0 ? l : l.mid(barra + 1)).trimmed().left(20);
        }
    }
    // Before the printer answered (no sale yet since the start) the main form has no serial:
    // the ECF's last Z record carries the one the files are built from.
    RegReducaoZ ultima;
    if (id.numeroSerie.trimmed().isEmpty() && ReturnUltimaReducaoZ_ByECF(ultima, id.numeroECF))
        id.numeroSerie = ultima.leia<"NUMEROSERIEECF">().trimmed().left(20);
    QStringList l;
    if (LeiaArquivoTexto(ArquivoIdentificacao(id.numeroECF), l) != LeituraArquivo::Ok) return false;
    if (l.size() != 14) return true;
    id.croCadastroUsuario = TextoToInteiro(l[2]);
    id.tipoECF = l[3].left(7);
    id.marca = TextoToInteiro(l[4]);
    id.modelo = TextoToInteiro(l[5]);
    id.versaoSB = l[6].left(10);
    id.dataGravacaoSB = TextoToInteiro(l[7]) > 0 ? DiaSerialToData(TextoToInteiro(l[7])) : QString();
    const int minutos = TextoToInteiro(l[8]);
    id.horaGravacaoSB = QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
    id.mfAdicional = l[9].left(1);
    id.numeroUsuario = TextoToInteiro(l[10]);
    id.dataCadastroUsuario = TextoToInteiro(l[11]) > 0 ? DiaSerialToData(TextoToInteiro(l[11])) : QString();
    const int m2 = TextoToInteiro(l[12]);
    id.horaCadastroUsuario = QStringLiteral("%1:%2").arg(m2 / 60, 2, 10, QLatin1Char('0')).arg(m2 % 60, 2, 10, QLatin1Char('0'));
    id.pasta = l[13];
    return true;
}

bool TelaCAT52::SalveDadosECF() const {
    const auto minutos = [](const QString& h) { return TextoToInteiro(h.left(2)) * 60 + TextoToInteiro(h.mid(3, 2)); };
    const QStringList l = {IntToStrZeros(3, id.numeroECF), id.numeroSerie, QString::number(id.croCadastroUsuario), id.tipoECF,
                           QString::number(id.marca), QString::number(id.modelo), id.versaoSB,
                           QString::number(DataToDiaSerial(id.dataGravacaoSB)), QString::number(minutos(id.horaGravacaoSB)),
                           id.mfAdicional, QString::number(id.numeroUsuario), QString::number(DataToDiaSerial(id.dataCadastroUsuario)),
                           QString::number(minutos(id.horaCadastroUsuario)), id.pasta};
    return SaveFileFromStringList(ArquivoIdentificacao(id.numeroECF), l);
}

bool TelaCAT52::ValideCampos() {
    campoComFoco.clear();
    const auto falhe = [&](const char* campo, const QString& texto) {
        campoComFoco = QLatin1String(campo);
        MostreInformacao(texto);
        return false;
    };
    const auto& marcas = MarcasECF();
    if (id.numeroECF <= 0) return falhe("NumeroECF", QStringLiteral("Informe o número do ECF."));
    if (id.numeroSerie.trimmed().isEmpty()) return falhe("NumeroECF", QStringLiteral("Informe o número do ECF."));
    // The day file's name takes the serial's last five characters: a shorter one gives another file's name.
    if (id.numeroSerie.trimmed().size() < 5)
        return falhe("NumeroECF", QStringLiteral("Número de série do ECF inválido: são necessários pelo menos 5 caracteres."));
    if (id.croCadastroUsuario <= 0) return falhe("CROCadastroUsuario", QStringLiteral("Informe o CRO (Contador de Reinício de Operação)."));
    if (id.tipoECF.trimmed().isEmpty()) return falhe("", QStringLiteral("Informe o tipo de ECF."));
    if (id.marca < 0 || id.marca >= marcas.size()) return falhe("MarcaECF", QStringLiteral("Selecione a marca do ECF"));
    if (id.modelo < 0 || id.modelo >= marcas[id.marca].modelos.size()) return falhe("ModeloECF", QStringLiteral("Selecione o modelo do ECF."));
    if (id.versaoSB.trimmed().isEmpty())
        return falhe("VersaoSBECF", QStringLiteral("Informe a versão atual do Software Básico do ECF gravada na MF."));
    if (!DataValida(id.dataGravacaoSB))
        return falhe("DataGravacaoSBECF", QStringLiteral("Data de gravação na MF da versão do Software Básico inválida."));
    if (!HoraValida(id.horaGravacaoSB))
        return falhe("HoraGravacaoSBECF", QStringLiteral("Hora de gravação na MF da versão do Software Básico inválida."));
    if (id.numeroUsuario <= 0) return falhe("NumeroUsuario", QStringLiteral("Informe o número de ordem do usuário do ECF."));
    if (!DataValida(id.dataCadastroUsuario))
        return falhe("DataCadastroUserECF", QStringLiteral("Data do cadastro do usuário no ECF inválida."));
    if (!HoraValida(id.horaCadastroUsuario))
        return falhe("HoraCadastroUserECF", QStringLiteral("Hora do cadastro do usuário no ECF inválida."));
    if (!DataValida(de)) return falhe("De", QStringLiteral("Data do início do período inválida."));
    if (!DataValida(ate)) return falhe("Ate", QStringLiteral("Data do fim do período inválida."));
    if (DataToDiaSerial(ate) < DataToDiaSerial(de)) return falhe("De", QStringLiteral("Período inválido."));
    if (id.pasta.trimmed().isEmpty() || !QDir(id.pasta).exists())
        return falhe("Path", QStringLiteral("Caminho para gravação do arquivo magnético não existe."));
    return true;
}

bool TelaCAT52::SelecionePasta() {
    const QString atual = QDir::currentPath();
    QString escolhida;
    instaleDestinoDiretorio(13, [&escolhida](const QString& pasta) { escolhida = pasta; });
    const bool escolheu = TfrmSelectDir::SelecioneDiretorio(13);
    instaleDestinoDiretorio(13, nullptr);
    QDir::setCurrent(atual);
    if (!escolheu || escolhida.isEmpty()) return false;
    id.pasta = escolhida;
    return true;
}

bool TelaCAT52::Gere(int* gravados) {
    diasComFalha.clear();
    if (gravados) *gravados = 0;
    if (!ValideCampos()) return false;
    EstadoMain& m = frmMain();
    GeradorCAT52 gerador(id);
    const int32_t a = DataToDiaSerial(de), b = SomeDiasDiaSerial(DataToDiaSerial(ate), 1);
    bool interrompido = false;
    for (int32_t c = a; c < b && !interrompido; c = SomeDiasDiaSerial(c, 1)) {
        m.ProcessandoAbrir(QStringLiteral("Gerando arquivo magnético CAT/52 do dia ") + DiaSerialToData(c) + QStringLiteral(", aguarde..."));
        QString mensagem;
        const ResultadoDiaCAT52 r = gerador.GereArquivoDia(c, nullptr, &mensagem);
        QCoreApplication::processEvents();
        const bool esc = m.ProcessandoTeclaPressionada();
        m.ProcessandoFechar();
        if (r == ResultadoDiaCAT52::Gravado) {
            if (gravados) ++*gravados;
        } else {
            diasComFalha << DiaSerialToData(c);
            if (r == ResultadoDiaCAT52::SemReducaoZ) MostreErroCodigo(2, mensagem);
            else MostreMensagem(mensagem);
        }
        // Esc held during the day: the days already written stay.
        m.ProcessandoProgresso(int((SomeDiasDiaSerial(c, 1) - a) * 100 / std::max<int32_t>(1, b - a)));
        if (esc && MostreDialogoMensagem(QStringLiteral("ESC pressionado"), QStringLiteral("Deseja interromper o processo?"), mtWarning, 0,
                                         mrNo, mbYes | mbNo) == mrYes)
            interrompido = true;
    }
    SalveDadosECF();
    if (interrompido) {
        MostreInformacao(QStringLiteral("Processo interrompido!"));
        return false;
    }
    if (diasComFalha.isEmpty()) MostreInformacao(QStringLiteral("Fim de processo!"));
    else
        MostreInformacao(QStringLiteral("Fim de processo!\r\rDias sem arquivo gerado (%1): %2.")
                             .arg(diasComFalha.size())
                             .arg(diasComFalha.join(QStringLiteral(", "))));
    return diasComFalha.isEmpty();
}
